#pragma once
// A clip of keyframed bone rotations (and positions, usually only the root's),
// addressed by bone name so one clip plays on every skeleton that shares the
// names. Keys are linearly interpolated (rotations by shortest-path slerp);
// before the first key the first holds, after the last the last.
//
// Content format (JSON): {"name": "Run", "length": 0.6, "tracks": [{"bone":
// "LeftUpperLeg", "rotations": [[t, ex, ey, ez], ...], "positions": [[t, x, y,
// z], ...]}]}; t in seconds from 0 to length, angles in Euler degrees. Keys of a
// track must grow in time. Errors throw std::runtime_error naming the file.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Skeleton.h"

namespace engine {

class AnimationClip {
 public:
  struct RotationKey {
    float Time;
    glm::quat Value;
  };
  struct PositionKey {
    float Time;
    glm::vec3 Value;
  };
  struct Track {
    std::string Bone;
    std::vector<RotationKey> Rotations;
    std::vector<PositionKey> Positions;
  };

  AnimationClip(std::string name, float length, std::vector<Track> tracks);
  static std::shared_ptr<const AnimationClip> Parse(const std::string& jsonText,
                                                    const std::string& sourceName = "clip");
  static std::shared_ptr<const AnimationClip> Load(const std::string& path);
  // Read through the content reader with these bounds.
  static constexpr size_t MAX_TRACKS = 256;
  static constexpr size_t MAX_KEYS = 10000;

  const std::string& Name() const { return m_Name; }
  float Length() const { return m_Length; }
  const std::vector<Track>& Tracks() const { return m_Tracks; }

  // Writes the clip's values at time (seconds, clamped to [0, Length]) into the
  // bones of pose it has tracks for; other bones keep what pose held.
  void Sample(float time, const Skeleton& skeleton, std::vector<BoneTransform>& pose) const;

 private:
  std::string m_Name;
  float m_Length;
  std::vector<Track> m_Tracks;
};

}  // namespace engine
