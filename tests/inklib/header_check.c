/* qz.h must stay valid C. */
#include "qz.h"

int main(void)
{
    return 0;
}
