/*
 * Turns a text script into per-frame input. Parse checks each line and files its command under its
 * frame number, and FrameInput later replays the commands of one frame into an InputFrame. Finger
 * state and held keys carry over from call to call, which is why frames must be asked for in
 * increasing order. The touch tracker sees the finger once per call, after the frame's commands
 * have been applied.
 */
#include "engine/core/TouchScript.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/FileText.h"

namespace engine {

std::optional<Key> TouchScript::KeyFromName(const std::string& n) {
  static const std::map<std::string, Key> names = {
      {"A", Key::A},         {"B", Key::B},           {"D", Key::D},       {"S", Key::S},
      {"W", Key::W},         {"R", Key::R},           {"P", Key::P},       {"Escape", Key::Escape},
      {"Space", Key::Space}, {"Return", Key::Return}, {"Left", Key::Left}, {"Right", Key::Right},
      {"Up", Key::Up},       {"Down", Key::Down},     {"F1", Key::F1},     {"F2", Key::F2},
      {"F3", Key::F3}};
  auto it = names.find(n);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

TouchScript TouchScript::Parse(const std::string& text) {
  TouchScript s;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Cutting the comment first lets a line that holds nothing else count as blank below.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    int64_t frame;
    std::string verb;
    if (!(ls >> frame)) {
      // The failed read leaves ls unusable, so a fresh stream tells a blank line, which is
      // skipped, from one that starts with something other than a number.
      std::string rest;
      if (std::istringstream(line) >> rest)
        throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": expected a frame number");
      continue;
    }
    if (!(ls >> verb) || frame < 1 || frame > MAX_FRAME)
      throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": expected a frame from 1 to " +
                               std::to_string(MAX_FRAME) + " and a command");
    Command c{};
    if (verb == "down" || verb == "move") {
      c.kind = verb == "down" ? Command::Kind::Down : Command::Kind::Move;
      if (!(ls >> c.Position.x >> c.Position.y))
        throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": expected x and y");
    } else if (verb == "up") {
      c.kind = Command::Kind::Up;
    } else if (verb == "leave") {
      c.kind = Command::Kind::Leave;
    } else if (verb == "key" || verb == "hold") {
      std::string name;
      ls >> name;
      // A missing name leaves the string empty, which is not in the table and so is reported as an
      // unknown key.
      auto k = KeyFromName(name);
      if (!k) throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": unknown key '" + name + "'");
      c.PressedKey = *k;
      c.kind = verb == "key" ? Command::Kind::Key : Command::Kind::Hold;
      // A count too large for the integer makes the extraction fail, so it is rejected here along
      // with zero and negative counts.
      if (c.kind == Command::Kind::Hold && (!(ls >> c.Frames) || c.Frames < 1 || c.Frames > MAX_FRAME))
        throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": expected a frame count from 1 to " +
                                 std::to_string(MAX_FRAME));
    } else {
      throw std::runtime_error("touch script line " + std::to_string(lineNo) + ": unknown command '" + verb + "'");
    }
    // The multimap keeps commands of equal frame in insertion order, so they replay in script
    // order even when the script's frames are not sorted.
    s.m_Commands.emplace(frame, c);
    // For a hold this is the frame after the last held one: "10 hold A 3" holds in 10, 11 and 12
    // and gives 13, so a run up to LastFrame includes the release.
    s.m_LastFrame = std::max(s.m_LastFrame, frame + (c.kind == Command::Kind::Hold ? c.Frames : 0));
  }
  return s;
}

TouchScript TouchScript::Load(const std::string& path) {
  FileText::Result file = FileText::Read(path, MAX_SCRIPT_BYTES);
  if (!file.Text) throw std::runtime_error("touch script: " + file.Error);
  return Parse(*file.Text);
}

InputFrame TouchScript::FrameInput(int64_t frame, glm::vec2 screenSize) {
  InputFrame in;
  in.ScreenSize = screenSize;
  // A square screen counts as portrait.
  in.Orientation = screenSize.y >= screenSize.x ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
  auto [b, e] = m_Commands.equal_range(frame);
  for (auto it = b; it != e; ++it) {
    const Command& c = it->second;
    switch (c.kind) {
      case Command::Kind::Down:
      case Command::Kind::Move:
        // Several finger commands in one frame collapse to the last state, because the tracker is
        // sampled once after the loop.
        m_Down = true;
        m_Position = c.Position;
        break;
      case Command::Kind::Up:
        m_Down = false;
        break;
      case Command::Kind::Key:
        in.KeysDown.insert(c.PressedKey);
        break;
      case Command::Kind::Leave:
        in.LeftApp = true;
        break;
      case Command::Kind::Hold:
        in.KeysDown.insert(c.PressedKey);
        // The end is inclusive, hence the minus one: a hold of 3 from frame 10 is stored with 12.
        m_Held.emplace_back(c.PressedKey, frame + c.Frames - 1);
        break;
    }
  }
  // Runs after the commands, so a hold that starts in this frame is already reported as held.
  for (auto& [key, until] : m_Held)
    if (frame <= until) in.KeysHeld.insert(key);
  std::erase_if(m_Held, [&](auto& h) { return h.second < frame; });
  m_Tracker.Sample(m_Down, m_Position, in);
  return in;
}

}  // namespace engine
