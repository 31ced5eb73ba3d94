// Optional<Grid<int>> given a 3 x 3 grid: Grid has no opAssign, so the copy raises rather than keep an empty grid
int Main() { Optional<Grid<int>> o; o = Grid<int>(3, 3); return o.has_value() ? int(o.value().width()) : -1; }
