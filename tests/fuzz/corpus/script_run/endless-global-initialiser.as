int Forever() { for (;;) {} return 1; }
int g = Forever();
int Main() { return g; }
