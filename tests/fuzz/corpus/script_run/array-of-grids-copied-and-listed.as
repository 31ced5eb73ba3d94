// Array<Grid<int>> push_back, Array(n, value) and a list of 3 x 3 grids: copies raise, the list's grids are taken over
int Main() { Array<Grid<int>> a; a.push_back(Grid<int>(3, 3)); Array<Grid<int>> b(2, Grid<int>(3, 3)); Array<Grid<int>> c = {Grid<int>(3, 3)}; return int(a[0].width()) * 100 + int(b[1].width()) * 10 + int(c[0].width()); }
