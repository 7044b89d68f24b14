/*
 * Formats printf-style messages into a caller's buffer or empties it. A null buffer or a size of 0
 * makes either call do nothing.
 */
#include "gt_message.h"

#include <cstdarg>
#include <cstdio>

void gtSetMessage(char* message, size_t messageSize, const char* format, ...)
{
    if (!message || messageSize == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, messageSize, format, arguments);
    va_end(arguments);
}

void gtClearMessage(char* message, size_t messageSize)
{
    if (message && messageSize > 0)
        message[0] = '\0';
}
