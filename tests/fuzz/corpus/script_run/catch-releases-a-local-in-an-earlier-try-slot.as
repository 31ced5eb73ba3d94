// Two try blocks in a row, each declaring a local of the same type: the second local takes the first one's slot, and
// its catch must release it (Main returns the objects left alive, 0)
int live = 0;
class K { K() { live++; } ~K() { live--; } }
int bad() { int z = 0; return 1 / z; }
int Main() { for (int i = 0; i < 1000; i++) { try { K a; } catch {} try { K b; bad(); } catch {} } return live; }
