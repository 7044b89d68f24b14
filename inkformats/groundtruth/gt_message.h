// Messages of the ground-truth library go into a caller's buffer of a given
// size; a message longer than the buffer is cut and always terminated.
#pragma once

#include <cstddef>

void gtSetMessage(char* message, size_t messageSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void gtClearMessage(char* message, size_t messageSize);
