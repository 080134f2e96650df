// A turned photo keeps its centre, and turning back puts it where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "photo_window/turn_rules.h"

namespace fenwisp {
namespace {

TEST(TurnedEdge, TheCentreStaysWithinHalfAPixelAndTurningBackPutsItWhereItWas) {
  const struct {
    int edge;
    int width;
    int height;
  } cases[] = {
      {200, 97, 61}, {200, 61, 97}, {0, 7, 4},      {-1000, 4, 7},
      {-3, 1, 2},    {5, 100, 100}, {-32000, 16384, 1}, {100, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.edge) + ": " + std::to_string(c.width) + " by " + std::to_string(c.height));
    const int turned = TurnedEdge(c.edge, c.width, c.height);
    // Centres in half pixels: 2 * edge + size.
    EXPECT_LE(std::abs((2 * turned + c.height) - (2 * c.edge + c.width)), 1);
    EXPECT_EQ(TurnedEdge(turned, c.height, c.width), c.edge);
    // Four quarter turns: out and back twice.
    EXPECT_EQ(TurnedEdge(TurnedEdge(TurnedEdge(turned, c.height, c.width), c.width, c.height), c.height, c.width),
              c.edge);
  }
}

}  // namespace
}  // namespace fenwisp
