// One field of a shape recognition script as the script check sees it, and
// the parser that fills it. The recognizer runs the script lines itself and
// never reads it. Field and parser derive from their bases virtually so
// that a kind built on the text and shape kinds holds those bases once.
#pragma once

#include "recognition/configuration_parser.h"
#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quillane {

// "SetModelDetectionSensitivity": how readily the engine offers one model.
struct ModelSensitivity {
    double weight = 0.0;
    std::wstring shape;

    bool operator==(const ModelSensitivity&) const = default;
};

// A weight that is not negative, then the rest of the line as the shape
// name (it may hold blanks); false when either is missing.
bool readModelSensitivity(std::wistream& in, ModelSensitivity& sensitivity);

class ShapeRecognitionField : public virtual RecognitionField {
public:
    explicit ShapeRecognitionField(const std::wstring& name);

    // Needs a resource and an active box or a stroke; the field "Default"
    // with neither box nor resource passes, since a script that begins with
    // "StartField" leaves it empty.
    bool validate() override;

    // Levels 0 to 100, once per field.
    bool setAlignmentStrength(const std::int32_t& level);
    bool setCongruenceStrength(const std::int32_t& level);
    bool setConnectionStrength(const std::int32_t& level);
    bool setRejectSensitivity(const std::int32_t& level);
    bool setScratchOutSensitivity(const std::int32_t& level);
    // Weights 0 to 1; repeatable, every pair kept in script order.
    bool addModelSensitivity(const ModelSensitivity& sensitivity);

    const OptionalProperty<std::int32_t>& alignmentStrength() const { return alignmentStrength_; }
    const OptionalProperty<std::int32_t>& congruenceStrength() const { return congruenceStrength_; }
    const OptionalProperty<std::int32_t>& connectionStrength() const { return connectionStrength_; }
    const OptionalProperty<std::int32_t>& rejectSensitivity() const { return rejectSensitivity_; }
    const OptionalProperty<std::int32_t>& scratchOutSensitivity() const { return scratchOutSensitivity_; }
    const std::vector<ModelSensitivity>& modelSensitivities() const { return modelSensitivities_; }

private:
    bool setLevel(OptionalProperty<std::int32_t>& property, std::int32_t level);

    OptionalProperty<std::int32_t> alignmentStrength_{50};
    OptionalProperty<std::int32_t> congruenceStrength_{50};
    OptionalProperty<std::int32_t> connectionStrength_{50};
    OptionalProperty<std::int32_t> rejectSensitivity_{50};
    OptionalProperty<std::int32_t> scratchOutSensitivity_{50};
    std::vector<ModelSensitivity> modelSensitivities_;
};

// The script check of the kind "Shape": its ten commands.
class ShapeRecognitionConfigurationParser : public virtual RecognitionConfigurationParser {
public:
    ShapeRecognitionConfigurationParser();

    // A ShapeRecognitionField.
    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
