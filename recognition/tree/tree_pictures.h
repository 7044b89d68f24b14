// XPM images of the result trees' item kinds.
#pragma once

namespace quillane::pictures {

extern const char* const resultRootPicture[];
extern const char* const candidatesPicture[];
extern const char* const candidatePicture[];
extern const char* const segmentPicture[];
extern const char* const segmentsPicture[];
extern const char* const itemInfoPicture[];
extern const char* const scratchOutPicture[];
extern const char* const erasedPicture[];

} // namespace quillane::pictures
