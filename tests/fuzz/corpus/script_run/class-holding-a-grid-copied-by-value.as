// A script class holding a Grid, copied by value (assignment, Array::push_back, Optional): a Grid cannot be copied,
// so the class has no default copy and the build refuses `b = a` rather than let the copy keep its own grid
class Board { Grid<int> cells(3, 3, 5); }
int Main() { Board a; a.cells[1, 1] = 9; Board b; b = a; Array<Board> list; list.push_back(a); Optional<Board> o(a); return b.cells[1, 1] * 100 + list[0].cells[1, 1] * 10 + o.value().cells[1, 1]; }
