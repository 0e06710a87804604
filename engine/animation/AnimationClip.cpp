#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/core/MathUtil.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, std::vector<Track> tracks)
    : m_Name(std::move(name)), m_Length(length), m_Tracks(std::move(tracks)) {
  if (!(m_Length > 0.f)) throw std::runtime_error("Clip \"" + m_Name + "\": length must be positive");
  for (auto& t : m_Tracks) {
    auto growing = [](auto& keys) {
      for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].Time < keys[i - 1].Time) return false;
      return true;
    };
    if (!growing(t.Rotations) || !growing(t.Positions))
      throw std::runtime_error("Clip \"" + m_Name + "\": keys of bone \"" + t.Bone + "\" must grow in time");
  }
}

namespace {
template <class Key, class Mix>
auto SampleKeys(const std::vector<Key>& keys, float t, Mix mix) {
  if (t <= keys.front().Time) return keys.front().Value;
  if (t >= keys.back().Time) return keys.back().Value;
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.Time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float span = b.Time - a.Time;
  return mix(a.Value, b.Value, span > 0.f ? (t - a.Time) / span : 1.f);
}
}  // namespace

void AnimationClip::Sample(float time, const Skeleton& skeleton, std::vector<BoneTransform>& pose) const {
  float t = std::clamp(time, 0.f, m_Length);
  for (auto& track : m_Tracks) {
    int32_t bone = skeleton.FindBone(track.Bone);
    if (bone < 0 || static_cast<size_t>(bone) >= pose.size()) continue;
    BoneTransform& out = pose[static_cast<size_t>(bone)];
    if (!track.Rotations.empty())
      out.Rotation = SampleKeys(track.Rotations, t, [](glm::quat a, glm::quat b, float f) {
        if (glm::dot(a, b) < 0.f) b = -b;
        return glm::normalize(glm::slerp(a, b, f));
      });
    if (!track.Positions.empty())
      out.Position = SampleKeys(track.Positions, t, [](glm::vec3 a, glm::vec3 b, float f) { return a + (b - a) * f; });
  }
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const std::string& jsonText, const std::string& sourceName) {
  try {
    nlohmann::json j = nlohmann::json::parse(jsonText);
    std::vector<Track> tracks;
    for (auto& jt : j.at("tracks")) {
      Track t;
      t.Bone = jt.at("bone").get<std::string>();
      for (auto& k : jt.value("rotations", nlohmann::json::array()))
        t.Rotations.push_back(
            {k.at(0).get<float>(), EulerDegrees({k.at(1).get<float>(), k.at(2).get<float>(), k.at(3).get<float>()})});
      for (auto& k : jt.value("positions", nlohmann::json::array()))
        t.Positions.push_back(
            {k.at(0).get<float>(), {k.at(1).get<float>(), k.at(2).get<float>(), k.at(3).get<float>()}});
      tracks.push_back(std::move(t));
    }
    return std::make_shared<const AnimationClip>(j.value("name", sourceName), j.at("length").get<float>(),
                                                 std::move(tracks));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(sourceName + ": " + e.what());
  }
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path);
  if (!file.Text) throw std::runtime_error("Cannot read clip: " + file.Error);
  return Parse(*file.Text, path);
}

}  // namespace engine
