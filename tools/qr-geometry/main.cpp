// qr-geometry: the wall shatter's plane geometry on the command line.
//
//   qr-geometry [--voronoi POLYGON_FILE] [--indent N] [POINTS_FILE | -]
//
// Reads points, one "x y" per line (blank lines and lines starting with '#' are skipped),
// from POINTS_FILE or from stdin, and prints one JSON object:
//   "vertices":  [[x, y], ...]        the input points in input order
//   "triangles": [[i, j, k], ...]     counter-clockwise, positions in "vertices"
//   "cells":     [[[x, y], ...], ...] with --voronoi: per site, its Voronoi cell clipped
//                                     to the polygon read from POLYGON_FILE (same format);
//                                     [] for a site without a cell
// Coordinates are printed in the shortest form that reads back as the same float, and an
// undefined point (NaN) as null. Errors go to stderr with exit status 1.

#include "game/geometry/DelaunayCalculator.h"
#include "game/geometry/VoronoiCalculator.h"
#include "game/geometry/VoronoiClipper.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
  std::string pointsPath = "-";
  std::string polygonPath;
  int indent = -1;
};

constexpr const char* USAGE = "usage: qr-geometry [--voronoi POLYGON_FILE] [--indent N] [POINTS_FILE | -]\n";

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "qr-geometry: " << problem << "\n" << USAGE;
  std::exit(1);
}

[[noreturn]] void Help() {
  std::cout << "qr-geometry: prints the Delaunay triangulation of points (one \"x y\" per line) as JSON,\n"
            << "and with --voronoi the Voronoi cell of each point clipped to a polygon.\n"
            << USAGE;
  std::exit(0);
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool havePoints = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--voronoi") {
      if (++i >= argc) {
        Usage("--voronoi needs a polygon file");
      }
      options.polygonPath = argv[i];
    } else if (arg == "--indent") {
      if (++i >= argc) {
        Usage("--indent needs a number");
      }
      options.indent = std::atoi(argv[i]);
    } else if (arg == "-h" || arg == "--help") {
      Help();
    } else if (!havePoints && (arg == "-" || !arg.starts_with("-"))) {
      options.pointsPath = std::string(arg);
      havePoints = true;
    } else {
      Usage("unexpected argument '" + std::string(arg) + "'");
    }
  }
  return options;
}

std::string_view NextToken(std::string_view& rest) {
  const auto begin = rest.find_first_not_of(" \t\r,");
  if (begin == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(begin);
  const auto end = rest.find_first_of(" \t\r,");
  const std::string_view token = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return token;
}

bool ParseFloat(std::string_view token, float& value) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
  }
  const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  return ec == std::errc() && ptr == token.data() + token.size();
}

std::vector<glm::vec2> ReadPoints(std::istream& in, const std::string& name) {
  std::vector<glm::vec2> points;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::string_view rest = line;
    const std::string_view first = NextToken(rest);
    if (first.empty() || first.front() == '#') {
      continue;
    }
    const std::string_view second = NextToken(rest);
    glm::vec2 p;
    if (!ParseFloat(first, p.x) || !ParseFloat(second, p.y) || !NextToken(rest).empty()) {
      throw std::runtime_error(name + ":" + std::to_string(lineNumber) + ": expected 'x y', got '" + line + "'");
    }
    points.push_back(p);
  }
  return points;
}

std::vector<glm::vec2> ReadPointFile(const std::string& path) {
  if (path == "-") {
    return ReadPoints(std::cin, "stdin");
  }
  std::ifstream file(path);
  if (!file) {
    throw std::runtime_error("cannot open '" + path + "'");
  }
  return ReadPoints(file, path);
}

// The float's shortest round-trip text read back as a double, so that 0.1f prints as 0.1
// rather than as the double nearest to the float.
nlohmann::ordered_json Number(float f) {
  if (!std::isfinite(f)) {
    return nullptr;
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), f);
  (void)ec;
  double d = 0.0;
  std::from_chars(buffer, end, d);
  return d;
}

nlohmann::ordered_json Point(const glm::vec2& p) { return nlohmann::ordered_json::array({Number(p.x), Number(p.y)}); }

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  try {
    const std::vector<glm::vec2> points = ReadPointFile(options.pointsPath);
    const bool wantCells = !options.polygonPath.empty();
    const std::vector<glm::vec2> polygon = wantCells ? ReadPointFile(options.polygonPath) : std::vector<glm::vec2>{};
    nlohmann::ordered_json out = nlohmann::ordered_json::object();

    game::VoronoiCalculator voronoi;
    game::VoronoiDiagram diagram;
    game::DelaunayTriangulation triangulation;
    if (wantCells) {
      voronoi.CalculateDiagram(points, diagram);
    } else {
      game::DelaunayCalculator delaunay;
      delaunay.CalculateTriangulation(points, triangulation);
    }
    const game::DelaunayTriangulation& result = wantCells ? diagram.Triangulation() : triangulation;

    nlohmann::ordered_json& vertices = out["vertices"] = nlohmann::ordered_json::array();
    for (const glm::vec2& v : result.Vertices()) {
      vertices.push_back(Point(v));
    }
    nlohmann::ordered_json& triangles = out["triangles"] = nlohmann::ordered_json::array();
    const std::vector<int32_t>& tris = result.Triangles();
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      triangles.push_back(nlohmann::ordered_json::array({tris[t], tris[t + 1], tris[t + 2]}));
    }

    if (wantCells) {
      game::VoronoiClipper clipper;
      std::vector<glm::vec2> clipped;
      nlohmann::ordered_json& cells = out["cells"] = nlohmann::ordered_json::array();
      for (std::size_t s = 0; s < diagram.Sites().size(); ++s) {
        clipper.ClipSite(diagram, polygon, static_cast<int32_t>(s), clipped);
        nlohmann::ordered_json cell = nlohmann::ordered_json::array();
        for (const glm::vec2& p : clipped) {
          cell.push_back(Point(p));
        }
        cells.push_back(std::move(cell));
      }
    }

    std::cout << out.dump(options.indent) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "qr-geometry: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
