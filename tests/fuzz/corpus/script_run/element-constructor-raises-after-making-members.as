// Array<C>(30) whose first element constructor raises after its members were made, caught
int made = 0; int k = 0;
class C { Array<int> a(8); Optional<Grid<int>> o; C() { made++; if (made == k) { int z = 0; made = 1 / z; } o = Grid<int>(2, 2); } }
int Main() {
  int caught = 0;
  for (k = 1; k < 2; k++) { made = 0; try { Array<C> a(30); } catch { caught++; } }
  return caught;
}
