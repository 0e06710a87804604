/*
 * Turns JSON text into an animation clip and reads bone poses out of it at a given time. Load
 * reads the file and hands its text to Parse, which gathers the tracks and passes them to the
 * constructor, where length and key order are checked. Sample relies on that order for its binary
 * search, and writes into a pose that the caller owns.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FileText.h"
#include "engine/core/MathUtil.h"
#include "engine/resources/ContentReader.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, std::vector<Track> tracks)
    : m_Name(std::move(name)), m_Length(length), m_Tracks(std::move(tracks)) {
  // Written as a negated comparison so that a NaN length is refused too.
  if (!(m_Length > 0.f)) throw std::runtime_error("Clip \"" + m_Name + "\": length must be positive");
  for (auto& t : m_Tracks) {
    auto growing = [](auto& keys) {
      // Equal times pass: two keys at one time make a jump in the motion.
      for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].Time < keys[i - 1].Time) return false;
      return true;
    };
    if (!growing(t.Rotations) || !growing(t.Positions))
      throw std::runtime_error("Clip \"" + m_Name + "\": keys of bone \"" + t.Bone + "\" must grow in time");
  }
}

namespace {
// Needs at least one key. Outside the keys' range the nearest end value holds. With keys at 0, 1,
// 1 and 2, t = 1 takes the second key at 1 as a and the key at 2 as b, with a mix factor of 0.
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

// Time past either end is clamped, not looped. Bones without a track, and channels without keys,
// keep what the pose already held.
void AnimationClip::Sample(float time, const Skeleton& skeleton, std::vector<BoneTransform>& pose) const {
  float t = std::clamp(time, 0.f, m_Length);
  for (auto& track : m_Tracks) {
    int32_t bone = skeleton.FindBone(track.Bone);
    if (bone < 0 || static_cast<size_t>(bone) >= pose.size()) continue;
    BoneTransform& out = pose[static_cast<size_t>(bone)];
    if (!track.Rotations.empty())
      out.Rotation = SampleKeys(track.Rotations, t, [](glm::quat a, glm::quat b, float f) {
        // q and -q are the same rotation; matching signs gives the shorter arc.
        if (glm::dot(a, b) < 0.f) b = -b;
        return glm::normalize(glm::slerp(a, b, f));
      });
    if (!track.Positions.empty())
      out.Position = SampleKeys(track.Positions, t, [](glm::vec3 a, glm::vec3 b, float f) { return a + (b - a) * f; });
  }
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const std::string& jsonText, const std::string& sourceName) {
  const ContentFile file(sourceName, jsonText);
  const ContentNode j = file.Root().AsObject();
  constexpr float MAX_TIME = 3600.f;
  // A key: [time, x, y, z] (Euler degrees for a rotation).
  auto key = [&](const ContentNode& k, float extent) {
    const std::vector<ContentNode> v = k.AsList(4, 4);
    if (v.size() != 4) return std::pair<float, glm::vec3>(0.f, glm::vec3(0.f));
    return std::pair<float, glm::vec3>(
        v[0].AsNumber(0.f, MAX_TIME),
        {v[1].AsNumber(-extent, extent), v[2].AsNumber(-extent, extent), v[3].AsNumber(-extent, extent)});
  };
  std::vector<Track> tracks;
  for (const ContentNode& jt : j.List("tracks", MAX_TRACKS)) {
    Track t;
    t.Bone = jt.Text("bone", 256);
    if (jt.Has("rotations"))
      for (const ContentNode& k : jt.List("rotations", MAX_KEYS)) {
        const auto [time, angles] = key(k, 100000.f);
        t.Rotations.push_back({time, EulerDegrees(angles)});
      }
    if (jt.Has("positions"))
      for (const ContentNode& k : jt.List("positions", MAX_KEYS)) {
        const auto [time, position] = key(k, 10000.f);
        t.Positions.push_back({time, position});
      }
    tracks.push_back(std::move(t));
  }
  // Key times are not held to the length: with length 1 and keys at 0 and 2, the clip ends halfway
  // between them.
  return std::make_shared<const AnimationClip>(j.Has("name") ? j.Text("name", 256) : sourceName,
                                               j.Positive("length", MAX_TIME), std::move(tracks));
}

// Throws when the file can't be read. The path also becomes the clip's name if the JSON gives
// none.
std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path, ContentFile::MAX_FILE_BYTES);
  if (!file.Text) throw std::runtime_error("Cannot read clip: " + file.Error);
  return Parse(*file.Text, path);
}

}  // namespace engine
