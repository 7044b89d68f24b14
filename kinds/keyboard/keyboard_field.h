// One field of a keyboard recognition script as the script check sees it:
// a text field that also holds the keys of its virtual keyboard.
#pragma once

#include "kinds/text/text_field.h"

#include <string>
#include <vector>

namespace quillane {

class KeyboardRecognitionField : public TextRecognitionField {
public:
    explicit KeyboardRecognitionField(const std::wstring& name);

    // A field needs a resource, keys and some input or an active box; the
    // field "Default" without active box and resource passes, as in the
    // text field, since a script that begins with "StartField" leaves it
    // empty.
    bool validate() override;

    // Keys are never refused.
    bool addKey(const KeyObject& key);

    const std::vector<KeyObject>& keys() const { return keys_; }

private:
    std::vector<KeyObject> keys_;
};

} // namespace quillane
