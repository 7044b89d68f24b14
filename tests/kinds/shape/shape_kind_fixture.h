// The shape recognizer run on scripts against the substitute engine, loaded
// as the program loads it, on the text kind's fixture: its resource folder,
// its trace of the engine calls, and no engine object left alive after a
// test.
#pragma once

#include "kinds/shape/shape_recognizer.h"
#include "kinds/shape/shape_result.h"
#include "tests/kinds/text/text_kind_fixture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace qztest {

class ShapeKindTest : public TextKindTest {
protected:
    void SetUp() override
    {
        TextKindTest::SetUp();
        writeResource("shapes.res", R"({"qzres": 1, "type": "shape"})");
    }
    void TearDown() override
    {
        shapeRecognizer.reset();
        TextKindTest::TearDown();
    }

    // A shape resource whose recognition is exactly these segments.
    void writeShapeAnswer(const std::string& name, const nlohmann::json& segments) const
    {
        const nlohmann::json document = {
            {"qzres", 1}, {"type", "shape"}, {"answer", {{"kind", "shape"}, {"segments", segments}}}};
        writeResource(name, document.dump());
    }

    // Runs the script with a shape recognizer of its own; the text of the
    // exception, or empty.
    std::string runShape(const std::wstring& script) { return runShape(quillane::Script::parse(script)); }
    std::string runShape(const quillane::Script& script)
    {
        if (!context)
            context = std::make_unique<quillane::RecognitionContext>();
        shapeRecognizer = quillane::makeShapeRecognizer(*context);
        return runWith(*shapeRecognizer, script);
    }

    const quillane::ShapeRecognitionResult& shapeResult(std::size_t index) const
    {
        return dynamic_cast<const quillane::ShapeRecognitionResult&>(*context->result(index));
    }

    std::unique_ptr<quillane::ShapeRecognizer> shapeRecognizer;
};

// "AddStroke" lines drawn from their description: a straight line, an
// ellipse once round from angle 0, and a shaft whose end turns back as an
// arrow head does.
inline std::wstring strokeLine(const std::vector<quillane::Point>& points)
{
    std::wstring line = L"AddStroke";
    for (const quillane::Point& p : points)
        line += L" " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y);
    return line + L"\n";
}
inline std::vector<quillane::Point> straight(quillane::Point from, quillane::Point to, int steps = 20)
{
    std::vector<quillane::Point> points;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
    }
    return points;
}
inline std::vector<quillane::Point> round(quillane::Point centre, float rx, float ry, int steps = 32)
{
    std::vector<quillane::Point> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / steps;
        points.push_back({centre.x + static_cast<float>(rx * std::cos(a)),
                          centre.y + static_cast<float>(ry * std::sin(a))});
    }
    return points;
}
inline std::vector<quillane::Point> arrow(quillane::Point from, quillane::Point to)
{
    std::vector<quillane::Point> points = straight(from, to);
    // Back from the tip by a thirtieth of the shaft, turned by 170 degrees.
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float c = static_cast<float>(std::cos(2.967)), s = static_cast<float>(std::sin(2.967));
    points.push_back({to.x + (c * dx - s * dy) / 30, to.y + (s * dx + c * dy) / 30});
    return points;
}

} // namespace qztest
