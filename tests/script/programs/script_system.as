// Drives the system, window, cursor, graphics and scene functions inside a running engine; each returned line
// is checked by its test.
Array<String>@ Lines()
{
	Array<String> lines;
	Optional<double> rate = 30.0;
	Graphics::SetTargetFrameRateHz(rate);
	lines.push_back("rate " + Format(Graphics::GetTargetFrameRateHz().value()));
	Graphics::SetTargetFrameRateHz(none);
	lines.push_back("rate after none " + Format(Graphics::GetTargetFrameRateHz().has_value()));
	Scene::SetMaxDeltaTime(-1.0);
	lines.push_back("max delta " + Format(Scene::GetMaxDeltaTime()));
	Scene::SetMaxDeltaTime(Scene::DefaultMaxDeltaTime);
	Scene::Resize(640, 480);
	lines.push_back("scene " + Format(Scene::Size(), ' ', Scene::Width(), ' ', Scene::Center(), ' ', Scene::Rect()));
	Window::SetTitle("script title");
	lines.push_back("title " + Window::GetTitle());
	Cursor::RequestStyle(CursorStyle::Hand);
	lines.push_back("cursor " + Format(int(Cursor::GetRequestedStyle())));
	System::SetTerminationTriggers(uint32(UserAction::CloseButtonClicked));
	lines.push_back("triggers " + Format(System::GetTerminationTriggers()));
	{
		ScopedViewport2D whole(none);
		Optional<Rect> noRect = none;
		ScopedViewport2D alsoWhole(noRect);
		ScopedViewport2D part(10, 20, 30, 40);
		Transformer2D none2D;
	}
	lines.push_back("scoped changes ended");
	lines.push_back("pictographs " + Format(Emoji::CreateImage("").isEmpty(), ' ', Icon::CreateImage(0xF0001, 0).isEmpty(), ' ',
		Icon::CreateImage(0xF0001, -4).isEmpty(), ' ', Image(Emoji("")).isEmpty()));
	{
		MillisecClock ms;
		ms.log();
		RDTSCClock cycles;
		cycles.log();
	}
	ClearPrint();
	PrintBuffer@ kept = Print << "kept " << 2.5;
	Print << "a" << 1 << "b";
	@kept = null;
	Print << Date(2021, 5, 1) << ' ' << KeyA.name();
	Print << Timer(Duration(3723.5)) << ' ' << CustomStopwatch();
	{
		MillisecClock ms;
		ms.print();
		MicrosecClock us;
		us.print();
		RDTSCClock cycles;
		cycles.print();
	}
	System::Sleep(-5);
	System::Sleep(Duration(-1.0));
	lines.push_back("update " + Format(System::Update()));
	lines.push_back("frames " + Format(Scene::FrameCount() >= 1));
	System::Exit(12345);
	lines.push_back("update after exit " + Format(System::Update()));
	return lines;
}
