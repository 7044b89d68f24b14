/* The reason of the last error: a private service of the substitute engine,
 * in the range of ids no other interface uses. */
#ifndef QZ_ENGINE_ERROR_REASON_H
#define QZ_ENGINE_ERROR_REASON_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QZ_IF_ERROR_REASON ((qzInterfaceId)0x7FFF0006u)

/* Why the last call failed, in words, where the code alone says too little
 * (a refused file names the file and the reason): a zero-terminated UTF-8
 * sentence, else "". It stays valid until the next call on the engine;
 * reading it leaves the last error as it is. */
typedef struct qzErrorReasonTable { /* QZ_IF_ERROR_REASON */
    const char* (*lastErrorReason)(qzEngine e);
} qzErrorReasonTable;

#ifdef __cplusplus
}
#endif

#endif
