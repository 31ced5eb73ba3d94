int Main()
{
	int n = 0;
	while (true) { ++n; }
	return n;
}
