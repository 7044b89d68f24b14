/*
 * Stores the settings of one music field and refuses values that break its rules. The two engine
 * settings go through shared set-once helpers, and a staff is tested against the active box added
 * last, so the box line must come first.
 */
#include "kinds/music/music_field.h"

#include "document/number_text.h"
#include "recognition/field_rules.h"

namespace quillane {

MusicRecognitionField::MusicRecognitionField(std::wstring name) : RecognitionField(std::move(name)) {}

bool MusicRecognitionField::validate()
{
    return validateResourceAndLayout(*this);
}

bool MusicRecognitionField::setCharacter(const InputCharacterObject& character)
{
    lastCharacter_ = character;
    return true;
}

bool MusicRecognitionField::setScratchOutDetectionSensitivity(const std::int32_t& level)
{
    return setLevelOnce(*this, scratchOutDetectionSensitivity_, level);
}

bool MusicRecognitionField::setUserMusicElementLimit(const std::int32_t& limit)
{
    // A negative number wraps here: -1 is kept as 4294967295.
    return setPropertyOnce(*this, userMusicElementLimit_, static_cast<std::uint32_t>(limit));
}

bool MusicRecognitionField::addStaffToActiveBox(const Staff& staff)
{
    const ActiveBox* box = lastActiveBox();
    if (box == nullptr) {
        setErrorText(L"No active box defined to contain this music staff");
        return false;
    }
    // In 32-bit floats, as the engine lays the staff out.
    const float bottom = staff.top + static_cast<float>(staff.count) * staff.gap;
    // Only the vertical extent is compared. With a box at y 10 and height 50, a staff with top 20,
    // count 5 and gap 8 ends at 60 and fits, while gap 8.5 ends at 62.5 and is refused.
    if (box->y > staff.top || bottom > box->y + box->height) {
        setErrorText(L"Music staff " + std::to_wstring(static_cast<std::int32_t>(staff.count)) + L" " +
                     formatFixed(staff.top, 2) + L" " + formatFixed(staff.gap, 2) + L" cannot be added to active box " +
                     formatFixed(box->x, 2) + L" " + formatFixed(box->y, 2) + L" " + formatFixed(box->width, 2) + L" " +
                     formatFixed(box->height, 2));
        return false;
    }
    staffs_.push_back(staff);
    return true;
}

} // namespace quillane
