// PELMORA! entry: the engine calls Main on its main thread.
void Main()
{
}
