// Process entry; the engine start-up is wired in here.
void Main();

int main()
{
	Main();
	return 0;
}
