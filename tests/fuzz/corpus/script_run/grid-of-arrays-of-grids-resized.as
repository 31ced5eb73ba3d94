// Grid<Array<Grid<int>>>::resize: the arrays move rather than being copied, which their grids would refuse
int Main() { Grid<Array<Grid<int>>> g(2, 2); g[1, 1].resize(2); g.resize(3, 3); return int(g[1, 1].size()); }
