// Grid<Cell>::resize where Cell holds a Grid: the kept cells move, so the 9 stays (a copy would have lost it)
class Cell { Grid<int> g(3, 3, 5); }
int Main() { Grid<Cell> board(2, 2); board[1, 1].g[0, 0] = 9; board.resize(3, 3); return board[1, 1].g[0, 0]; }
