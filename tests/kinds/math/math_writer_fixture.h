// The math writers over parse trees of the substitute engine, loaded as the
// program loads it: a scripted answer (engine/kinds/math/README.md) is
// attached to a math recognizer and run over a document, as the math
// recognizer runs a field, and the document's tree is written by the
// writers' entries. Every object the engine handed out must be released when
// a test ends. Every LaTeX and MathML text a test makes is checked outside the
// program at its end: the MathML by xmllint against the MathML 3 DTD, the
// LaTeX by latex and dvipng with the renderer's preamble (math_checks.h).
#pragma once

#include "math_checks.h"

#include "kinds/math/latex_writer.h"
#include "kinds/math/math_texts.h"
#include "kinds/math/mathml_writer.h"
#include "recognition/engine_calls.h"
#include "recognition/engine_support.h"
#include "recognition/recognition_context.h"

#include "engine/include/qz_engine_math.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace qztest {

// A text as a JSON string, for labels in scripted trees.
inline std::string jsonText(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump();
}

// What a writer printed on standard error while it ran.
template <class Call>
std::string errorsOf(Call&& call)
{
    ::testing::internal::CaptureStderr();
    call();
    return ::testing::internal::GetCapturedStderr();
}

class MathWriterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        fields_.clear();
        EXPECT_EQ(liveObjects(e), 0) << "objects the writers did not release";
        if (!mathML_.empty()) {
            EXPECT_EQ(mathMLProblems(mathML_), "");
        }
        if (!latex_.empty()) {
            EXPECT_EQ(latexProblems(latex_), "");
        }
    }

    // The root of the parse tree that a run with the scripted tree (JSON)
    // gives; the field's objects live until the test ends.
    qzObject tree(std::string_view treeJson)
    {
        return runField(R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree": )" + std::string(treeJson) +
                            R"(, "corrections": []}})",
                        0, "");
    }
    // The tree the engine recognizes by default in a field of typed
    // characters: a chain of horizontal pairs as long as the field.
    qzObject defaultTree(int characters, const std::string& label)
    {
        return runField(R"({"qzres": 1, "type": "math", "name": "math"})", characters, label);
    }

    // The texts of the entries; a text that the writer could not make is
    // nullopt (the entries leave their string as it was).
    std::optional<std::string> latex(qzObject node, bool columnar = false)
    {
        std::string text = kUnchanged;
        quillane::parseTreeToLaTeX(e, node, text, columnar);
        if (text == kUnchanged)
            return std::nullopt;
        // The one walk into a string writes what measuring and then filling
        // a buffer of that size writes.
        quillane::LaTeXSink measure;
        measure.columnar = columnar;
        measure.topLevel = true;
        measure.limit = quillane::kLaTeXTextLimit;
        EXPECT_TRUE(quillane::writeLaTeXNode(e, node, measure));
        std::string filled(static_cast<std::size_t>(measure.length), '#');
        quillane::LaTeXSink fill;
        fill.columnar = columnar;
        fill.topLevel = true;
        fill.limit = quillane::kLaTeXTextLimit;
        fill.data = filled.data();
        fill.capacity = measure.length;
        EXPECT_TRUE(quillane::writeLaTeXNode(e, node, fill));
        EXPECT_EQ(text, filled);
        latex_.push_back(text);
        return text;
    }
    std::optional<std::string> mathML(qzObject node)
    {
        std::string text = kUnchanged;
        quillane::mathMLString(e, node, text);
        if (text == kUnchanged)
            return std::nullopt;
        const std::int32_t measured = quillane::parseTreeToMathML(e, node, nullptr, 0);
        std::string filled(static_cast<std::size_t>(std::max(measured, 0)), '#');
        EXPECT_EQ(quillane::parseTreeToMathML(e, node, filled.data(), measured), measured);
        EXPECT_EQ(text, filled);
        mathML_.push_back(text);
        return text;
    }
    std::string latexOf(std::string_view treeJson, bool columnar = false)
    {
        return latex(tree(treeJson), columnar).value_or("<failed>");
    }
    std::string mathMLOf(std::string_view treeJson) { return mathML(tree(treeJson)).value_or("<failed>"); }

    static constexpr const char* kUnchanged = "<as it was>";

    const ConfiguredEngine configured;
    quillane::RecognitionContext context;
    const quillane::EngineHandle engine = context.engine();
    const qzEngine e = engine.get();

private:
    struct Field {
        quillane::EngineObjectRef recognizer, document, root;
    };

    qzObject runField(const std::string& resource, int characters, const std::string& label)
    {
        Field& field = fields_.emplace_back();
        struct Reader {
            std::string_view rest;
            static size_t read(void* buffer, size_t size, void* user)
            {
                auto* self = static_cast<Reader*>(user);
                const size_t n = std::min(size, self->rest.size());
                std::memcpy(buffer, self->rest.data(), n);
                self->rest.remove_prefix(n);
                return n;
            }
        } reader{resource};
        const quillane::EngineObjectRef loaded(engine, quillane::engineApi().qzLoadObject(e, Reader::read, &reader));
        context.check(loaded.object() != nullptr);
        field.recognizer = quillane::createCheckedEngineObject(engine, QZ_T_MATH_RECOGNIZER);
        field.document = quillane::createCheckedEngineObject(engine, QZ_T_MATH_DOCUMENT);
        context.check(quillane::requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)
                          .attach(e, field.recognizer.object(), loaded.object()));
        const auto& documents = quillane::requireEngineInterface<qzMathDocumentTable>(e, QZ_IF_MATH_DOCUMENT);
        for (int i = 0; i < characters; ++i) {
            const quillane::EngineObjectRef candidates =
                quillane::createCheckedEngineObject(engine, QZ_T_CHARACTER_CANDIDATES);
            const qzText text = quillane::engineText(label);
            context.check(quillane::requireEngineInterface<qzCharacterCandidatesTable>(e, QZ_IF_CHARACTER_CANDIDATES)
                              .addCandidate(e, candidates.object(), nullptr, &text, 1.0f));
            context.check(documents.addCharacter(e, field.document.object(), candidates.object(), 0, 0, 1, 1));
        }
        context.check(quillane::requireEngineInterface<qzMathRecognitionTable>(e, QZ_IF_MATH_RECOGNITION)
                          .recognize(e, field.recognizer.object(), field.document.object(), nullptr, nullptr));
        field.root = quillane::optionalEngineObject(engine, documents.parseTree(e, field.document.object()));
        return field.root.object();
    }

    std::vector<Field> fields_;
    std::vector<std::string> latex_;
    std::vector<std::string> mathML_;
};

} // namespace qztest
