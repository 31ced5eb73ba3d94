// The same class copied only at run time (Array::push_back, Optional): each copy raises, no copy keeps its own grid
class Board { Grid<int> cells(3, 3, 5); }
int Main() { Board a; a.cells[1, 1] = 9; Array<Board> list; try { list.push_back(a); } catch {} Optional<Board> o(a); return int(list.size()); }
