#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)}; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// Clockwise from twelve o'clock, in [0, 2 pi).
float clockAngle(Vec2 from, Vec2 to) {
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from m (inside the unit square) at the clock angle leaves the square.
Vec2 edgeHit(Vec2 m, float angle) {
    Vec2 d{std::sin(angle), std::cos(angle)};
    constexpr float kEps = 1e-6f;
    float t = 1e9f;
    if (d.x > kEps) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -m.x / d.x);
    if (d.y > kEps) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -m.y / d.y);
    return clamp01(m + d * t);
}
}  // namespace

ProgressTimerPtr ProgressTimer::create(SpritePtr sprite) { return makeNode<ProgressTimer>(std::move(sprite)); }

ProgressTimer::ProgressTimer() { anchor_ = {0.5f, 0.5f}; }

bool ProgressTimer::init(SpritePtr sprite) {
    if (!sprite) return false;
    setSprite(std::move(sprite));
    return true;
}

void ProgressTimer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }
void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = clamp01(rate); }
void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

SpriteVertex ProgressTimer::vertexAt(Vec2 f) const {
    const SpriteQuad& q = sprite_->getQuad();
    Vec2 bottomPos = lerp(q.bl.position, q.br.position, f.x), topPos = lerp(q.tl.position, q.tr.position, f.x);
    Vec2 bottomUV = lerp(q.bl.texCoord, q.br.texCoord, f.x), topUV = lerp(q.tl.texCoord, q.tr.texCoord, f.x);
    return {lerp(bottomPos, topPos, f.y), lerp(bottomUV, topUV, f.y)};
}

std::vector<SpriteVertex> ProgressTimer::buildVertices() const {
    if (!sprite_ || !sprite_->getTexture()) return {};
    // A bar whose change rate is below 1 still shows part of the picture at 0 %.
    if (type_ == Type::Bar) return barVertices();
    return percentage_ > 0.f ? radialVertices() : std::vector<SpriteVertex>{};
}

std::vector<SpriteVertex> ProgressTimer::barVertices() const {
    float alpha = percentage_ / 100.f;
    // Along each axis the shown share runs from 1 - rate (at 0 %) to 1, and grows away from the midpoint.
    float shareX = 1.f - barChangeRate_.x * (1.f - alpha);
    float shareY = 1.f - barChangeRate_.y * (1.f - alpha);
    if (shareX <= 0.f || shareY <= 0.f) return {};
    float x0 = midpoint_.x * (1.f - shareX), y0 = midpoint_.y * (1.f - shareY);
    float x1 = x0 + shareX, y1 = y0 + shareY;
    return {vertexAt({x0, y0}), vertexAt({x1, y0}), vertexAt({x0, y1}), vertexAt({x1, y1})};
}

std::vector<SpriteVertex> ProgressTimer::radialVertices() const {
    float alpha = percentage_ / 100.f;
    // Counter-clockwise is the clockwise sweep of the mirrored picture, mirrored back.
    Vec2 m = reverse_ ? Vec2{1.f - midpoint_.x, midpoint_.y} : midpoint_;
    float sweep = alpha * kTwoPi;
    std::vector<Vec2> points{m, edgeHit(m, 0.f)};
    // The corners the sweep has passed, in clockwise order. A corner straight above the midpoint is the
    // start point itself; the midpoint's own corner adds nothing.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        if (corner == m) continue;
        float angle = clockAngle(m, corner);
        if (angle > 1e-6f && (alpha >= 1.f || angle < sweep)) corners.emplace_back(angle, corner);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& c : corners) points.push_back(c.second);
    points.push_back(alpha >= 1.f ? points[1] : edgeHit(m, sweep));
    std::vector<SpriteVertex> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(vertexAt(reverse_ ? Vec2{1.f - p.x, p.y} : p));
    return out;
}

}  // namespace engine
