#pragma once
// How a surface looks: a shader kind, a main colour, an optional texture and
// named colour properties (the sky material's "_Tint"). Materials are shared
// through std::shared_ptr: changing a shared material (the buildings' material
// tinted per stage) shows on every renderer that uses it in the next frame.
// A renderer's Material() makes a private copy first, so per-object tints never
// leak into the shared asset.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Picture.h"

namespace engine {

class Material {
 public:
  // Lit: the sun and the sky/ground ambient, fog. Unlit: colour x texture, fog.
  // Sky: its "_Tint" is the sky's colour overhead (SkyAndFog). Transparent
  // kinds blend with alpha and draw after the opaque ones, back to front.
  enum class ShaderKind : int32_t { Lit, Unlit, Sky, TransparentLit, TransparentUnlit };

  Material() = default;
  explicit Material(std::string name, ShaderKind kind = ShaderKind::Lit, glm::vec4 color = glm::vec4(1.f));
  // A copy is a new material (new identity) with the same values.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  ShaderKind Kind() const { return m_Kind; }
  void SetKind(ShaderKind kind) { m_Kind = kind; }
  bool IsTransparent() const { return m_Kind == ShaderKind::TransparentLit || m_Kind == ShaderKind::TransparentUnlit; }

  // The main colour ("_Color").
  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 color) { m_Color = color; }
  // Named colour properties; "_Color" is the main colour.
  void SetColor(const std::string& property, glm::vec4 color);
  glm::vec4 GetColor(const std::string& property) const;  // (0,0,0,0) if never set
  bool HasColor(const std::string& property) const;

  // A backdrop (the ground under a whole level) is drawn after the other
  // opaque surfaces, whatever its distance: it is mostly hidden behind them,
  // and drawn last only the part that shows is shaded.
  bool IsBackdrop() const { return m_Backdrop; }
  void SetBackdrop(bool on) { m_Backdrop = on; }

  const std::shared_ptr<Picture>& MainTexture() const { return m_MainTexture; }
  void SetMainTexture(std::shared_ptr<Picture> texture) { m_MainTexture = std::move(texture); }

  // Draw order among transparent materials of equal distance, and for sorting.
  uint64_t Id() const { return m_Id; }

 private:
  static uint64_t NextId();
  std::string m_Name;
  ShaderKind m_Kind = ShaderKind::Lit;
  glm::vec4 m_Color{1.f};
  std::map<std::string, glm::vec4> m_Colors;
  std::shared_ptr<Picture> m_MainTexture;
  bool m_Backdrop = false;
  uint64_t m_Id = NextId();
};

}  // namespace engine
