// Trakson ink: the stroke builder (3103), the ink (3104) with its strokes,
// the staff query's result and the JSON values it hands out. Strokes share
// their points, which never change once made, so an ink, a stroke object and
// the strokes handed out of an ink can all keep them alive.
#pragma once

#include "engine/core/object.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace qzengine {

class Engine;

// No stroke holds more points, and no ink more strokes, than the engine's
// input limits allow.
constexpr size_t kMaxTraksonStrokePoints = 1000000;
constexpr size_t kMaxTraksonStrokes = 1000000;

// x, y pairs.
using TraksonPoints = std::vector<float>;

// The value as a float, refused (INVALID_ARGUMENT) when it is no finite
// number a float holds: such a point could not be written.
float traksonCoordinate(double value);

class TraksonStroke : public Object {
public:
    explicit TraksonStroke(std::shared_ptr<const TraksonPoints> points);
    const std::shared_ptr<const TraksonPoints>& points() const { return points_; }
    size_t pointCount() const { return points_->size() / 2; }

private:
    std::shared_ptr<const TraksonPoints> points_;
};

class TraksonStrokeBuilder : public Object {
public:
    // xFirst: the channels are X then Y, else Y then X.
    explicit TraksonStrokeBuilder(bool xFirst);
    // qzCreateObjectEx(3103) with a qzChannelParams block.
    static Ref<Object> fromBlock(Engine& engine, const void* block, size_t size);

    void reset() { points_.clear(); }
    // One value per channel, in the channels' order.
    void addPoint(const double* values, size_t count);
    Ref<TraksonStroke> makeStroke(Engine& engine) const;

private:
    bool xFirst_;
    TraksonPoints points_;
};

class TraksonInk : public Object {
public:
    TraksonInk();
    static Ref<Object> create(Engine& engine);

    const std::vector<std::shared_ptr<const TraksonPoints>>& strokes() const { return strokes_; }
    void append(std::shared_ptr<const TraksonPoints> points);
    // The file's staffs: an array, or null when it had none.
    const std::shared_ptr<const nlohmann::json>& staffs() const { return staffs_; }
    void setStaffs(std::shared_ptr<const nlohmann::json> staffs) { staffs_ = std::move(staffs); }

private:
    std::vector<std::shared_ptr<const TraksonPoints>> strokes_;
    std::shared_ptr<const nlohmann::json> staffs_;
};

// A value inside a JSON document that it keeps alive.
class JsonValue : public Object {
public:
    JsonValue(std::shared_ptr<const nlohmann::json> root, const nlohmann::json& value);
    const std::shared_ptr<const nlohmann::json>& root() const { return root_; }
    const nlohmann::json& value() const { return *value_; }

private:
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* value_;
};

// The staffs that matched a query (a non-empty array).
class TraksonQueryResult : public Object {
public:
    explicit TraksonQueryResult(std::shared_ptr<const nlohmann::json> matches);
    const std::shared_ptr<const nlohmann::json>& matches() const { return matches_; }

private:
    std::shared_ptr<const nlohmann::json> matches_;
};

} // namespace qzengine
