// The settings of one field of a music script, as the script check reads
// them: the shared layout and resources, the last typed character, the two
// engine settings of the music kind and the staffs that fit their box.
#pragma once

#include "document/script_values.h"
#include "kinds/music/music_records.h"
#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

class MusicRecognitionField : public RecognitionField {
public:
    explicit MusicRecognitionField(std::wstring name);

    // A resource and an active box or a stroke (see validateResourceAndLayout).
    bool validate() override;

    // "AddCharacter": a later line replaces the earlier character.
    bool setCharacter(const InputCharacterObject& character);
    // "SetScratchOutDetectionSensitivity": 0 to 100, once per field.
    bool setScratchOutDetectionSensitivity(const std::int32_t& level);
    // "SetUserMusicElementLimit": any number, once per field, kept as the
    // unsigned value the engine takes.
    bool setUserMusicElementLimit(const std::int32_t& limit);
    // "AddStaff": inside the active box added last, edges included.
    bool addStaffToActiveBox(const Staff& staff);

    const InputCharacterObject& lastCharacter() const { return lastCharacter_; }
    const OptionalProperty<std::uint32_t>& scratchOutDetectionSensitivity() const
    {
        return scratchOutDetectionSensitivity_;
    }
    const OptionalProperty<std::uint32_t>& userMusicElementLimit() const { return userMusicElementLimit_; }
    const std::vector<Staff>& staffs() const { return staffs_; }

private:
    InputCharacterObject lastCharacter_;
    OptionalProperty<std::uint32_t> scratchOutDetectionSensitivity_{50};
    OptionalProperty<std::uint32_t> userMusicElementLimit_{1024};
    std::vector<Staff> staffs_;
};

} // namespace quillane
