// The periodic waves' default time inside a running engine: the scene time of the current frame, which stays
// the same until the next System::Update.
Array<String>@ Lines()
{
	Array<String> lines;
	for (int i = 0; i < 100000 && Scene::Time() <= 0.0 && System::Update(); ++i)
	{
	}
	const double t = Scene::Time();
	lines.push_back("time " + Format(t > 0.0));
	// Over this period every wave is at a phase of 2/3 at t, where none has its value of t = 0.
	const double p = t * 1.5;
	lines.push_back("Sine0_1 " + Format(Periodic::Sine0_1(p) == Periodic::Sine0_1(p, t), ' ', Periodic::Sine0_1(p) != Periodic::Sine0_1(p, 0.0)));
	lines.push_back("Square0_1 " + Format(Periodic::Square0_1(p) == Periodic::Square0_1(p, t), ' ', Periodic::Square0_1(p) != Periodic::Square0_1(p, 0.0)));
	lines.push_back("Triangle0_1 " + Format(Periodic::Triangle0_1(p) == Periodic::Triangle0_1(p, t), ' ', Periodic::Triangle0_1(p) != Periodic::Triangle0_1(p, 0.0)));
	lines.push_back("Sawtooth0_1 " + Format(Periodic::Sawtooth0_1(p) == Periodic::Sawtooth0_1(p, t), ' ', Periodic::Sawtooth0_1(p) != Periodic::Sawtooth0_1(p, 0.0)));
	lines.push_back("Jump0_1 " + Format(Periodic::Jump0_1(p) == Periodic::Jump0_1(p, t), ' ', Periodic::Jump0_1(p) != Periodic::Jump0_1(p, 0.0)));
	return lines;
}
