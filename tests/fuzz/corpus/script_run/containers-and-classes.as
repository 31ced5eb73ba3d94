class Node { Node@ next; Array<int> values; }
int Main()
{
	Array<Node@> nodes;
	for (int i = 0; i < 1000; ++i) { Node n; n.values.resize(i % 7); if (i > 0) { @n.next = nodes[i - 1]; } nodes.push_back(n); }
	Grid<String> g(3, 4, "x");
	String s = Format(nodes.size(), " ", g.width(), " ", Max(1, 2));
	return int(s.length());
}
