// A string appended to itself until memory runs out: only the bound of whoever runs it ends it.
int Main()
{
	String s = "x";
	while (true)
	{
		s += s;
	}
	return 0;
}
