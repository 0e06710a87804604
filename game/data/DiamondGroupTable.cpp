/*
 * Reads the diamond group table node by node into plain shapes, checking bounds as it goes. When
 * the file collects problems, reading carries on past a refused value, so later steps must cope
 * with what that leaves behind.
 */
#include "game/data/DiamondGroupTable.h"

#include <set>

#include "game/data/ContentLimits.h"

namespace game {

DiamondGroupTable DiamondGroupTable::Read(const engine::ContentNode& root) {
  DiamondGroupTable table;
  const engine::ContentNode j = root.AsObject();
  table.Height = j.Number("m_DiamondHeight", 0.f, limits::MAX_DISTANCE);
  table.Spacing = j.Number("m_DiamondSpacing", 1e-4f, limits::MAX_DISTANCE);
  std::set<std::string> names;
  for (const engine::ContentNode& node : j.List("m_DiamondGroups", MAX_GROUPS, 1)) {
    const engine::ContentNode g = node.AsObject();
    DiamondGroupShape shape;
    shape.Name = g.Text("m_Name", MAX_NAME_LENGTH);
    if (g.Member("m_Name").IsText() && shape.Name.empty()) g.Fail("m_Name", "expected a name");
    // Empty names stay out of the set, so two nameless groups are not also reported as duplicates.
    if (!shape.Name.empty() && !names.insert(shape.Name).second)
      g.Fail("m_Name", "\"" + shape.Name + "\" names an earlier group too");
    for (const engine::ContentNode& place : g.List("m_Diamonds", size_t(limits::MAX_DIAMONDS_PER_SECTION), 1)) {
      const std::vector<engine::ContentNode> xz = place.AsList(2, 2);
      // A refused place may come back with another size; this keeps xz[1] in range.
      if (xz.size() == 2)
        shape.Places.emplace_back(xz[0].AsNumber(-limits::MAX_DISTANCE, limits::MAX_DISTANCE),
                                  xz[1].AsNumber(0.f, limits::MAX_DISTANCE));
    }
    table.Groups.push_back(std::move(shape));
  }
  return table;
}

}  // namespace game
