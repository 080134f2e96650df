// Where a turned photo's window goes: its centre stays. No Windows here.
#pragma once

namespace fenwisp {

// The left (or top) edge of a picture `new_size` wide that takes the place
// of one `old_size` wide at `old_edge`, keeping its centre: to within half
// a pixel where the two sizes differ by an odd number, and rounded toward
// the old edge either way, so a turn and the turn back (or four quarter
// turns) bring the window back exactly where it was.
int TurnedEdge(int old_edge, int old_size, int new_size);

}  // namespace fenwisp
