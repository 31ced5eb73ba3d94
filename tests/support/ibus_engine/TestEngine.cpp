// An input method of the tests' own, registered with the IBus daemon at IBUS_ADDRESS: "orbtest-ja" (language ja)
// and "orbtest-zh" (zh_CN) compose alike. Letters build a reading shown as the preedit; Space converts it into a
// lookup table of twelve known candidates (page size 5) with the selected one as the preedit's highlighted clause;
// Space and Down then move the selection on, Up back; Enter commits the preedit; Escape drops it; a digit commits
// the reading and is handed back to the application; a full stop with nothing composed is committed at once as "。".
// "orbtest-commit" (ja) composes alike with its preedit in IBus's commit-on-focus-out mode. It makes orbtest-ja the
// global engine and prints one line per event:
//   READY                      registered
//   FOCUS_IN <engine> / FOCUS_OUT <engine> / RESET <engine> / ENABLE <engine>
//   KEY <hex keyval>           a key press the daemon offered
#include <ibus.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	constexpr const char* Candidates[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"};
	constexpr guint PageSize = 5;

	void Say(const std::string& line)
	{
		std::printf("%s\n", line.c_str());
		std::fflush(stdout);
	}
} // namespace

// ---------------------------------------------------------------- engine

struct TestEngine
{
	IBusEngine parent;
	std::string* reading;
	IBusLookupTable* table;
	bool converting;
};

struct TestEngineClass
{
	IBusEngineClass parent;
};

G_DEFINE_TYPE(TestEngine, test_engine, IBUS_TYPE_ENGINE)

namespace
{
	std::string Name(IBusEngine* engine)
	{
		const gchar* name = ibus_engine_get_name(engine);
		return name ? name : "?";
	}

	void ShowPreedit(IBusEngine* engine, IBusText* text, const guint cursor, const gboolean visible)
	{
		ibus_engine_update_preedit_text_with_mode(engine, text, cursor, visible,
		                                          Name(engine) == "orbtest-commit" ? IBUS_ENGINE_PREEDIT_COMMIT
		                                                                           : IBUS_ENGINE_PREEDIT_CLEAR);
	}

	void ShowState(TestEngine* e)
	{
		auto* engine = reinterpret_cast<IBusEngine*>(e);
		if (e->reading->empty())
		{
			ibus_engine_hide_lookup_table(engine);
			ShowPreedit(engine, ibus_text_new_from_string(""), 0, FALSE);
			ibus_engine_hide_auxiliary_text(engine);
			return;
		}
		if (!e->converting)
		{
			IBusText* text = ibus_text_new_from_string(e->reading->c_str());
			ibus_text_append_attribute(text, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
			                           static_cast<gint>(e->reading->size()));
			ShowPreedit(engine, text, static_cast<guint>(e->reading->size()), TRUE);
			ibus_engine_hide_lookup_table(engine);
			ibus_engine_hide_auxiliary_text(engine);
			return;
		}
		const guint cursor = ibus_lookup_table_get_cursor_pos(e->table);
		IBusText* text = ibus_text_new_from_static_string(Candidates[cursor]);
		ibus_text_append_attribute(text, IBUS_ATTR_TYPE_BACKGROUND, 0x00C0C0C0, 0, 1);
		ShowPreedit(engine, text, 0, TRUE);
		ibus_engine_update_auxiliary_text(engine, ibus_text_new_from_string(e->reading->c_str()), TRUE);
		ibus_engine_update_lookup_table(engine, e->table, TRUE);
	}

	void Drop(TestEngine* e)
	{
		e->reading->clear();
		e->converting = false;
		ibus_lookup_table_set_cursor_pos(e->table, 0);
		ShowState(e);
	}

	gboolean ProcessKey(IBusEngine* engine, const guint keyval, const guint keycode, const guint modifiers)
	{
		auto* e = reinterpret_cast<TestEngine*>(engine);
		if (modifiers & IBUS_RELEASE_MASK)
		{
			return FALSE;
		}
		char key[32];
		std::snprintf(key, sizeof key, "KEY %X", keyval);
		Say(key);
		if (modifiers & (IBUS_CONTROL_MASK | IBUS_MOD1_MASK))
		{
			return FALSE;
		}
		if (keyval >= IBUS_KEY_a && keyval <= IBUS_KEY_z)
		{
			if (!e->converting)
			{
				e->reading->push_back(static_cast<char>(keyval));
				ShowState(e);
			}
			return TRUE;
		}
		if (e->reading->empty())
		{
			// Output of a key's own, not undone by a reset: what the engine says late about a key stays visible.
			if (keyval == IBUS_KEY_period)
			{
				ibus_engine_commit_text(engine, ibus_text_new_from_static_string("。"));
				return TRUE;
			}
			return FALSE;
		}
		// A digit ends the reading as it is and is handed back, as Korean engines do with the key after a syllable.
		if (keyval >= IBUS_KEY_0 && keyval <= IBUS_KEY_9 && !e->converting)
		{
			const std::string text = *e->reading;
			Drop(e);
			ibus_engine_commit_text(engine, ibus_text_new_from_string(text.c_str()));
			ibus_engine_forward_key_event(engine, keyval, keycode, modifiers);
			return TRUE;
		}
		switch (keyval)
		{
		case IBUS_KEY_space:
		case IBUS_KEY_Down:
			if (e->converting)
			{
				ibus_lookup_table_cursor_down(e->table);
			}
			e->converting = true;
			ShowState(e);
			return TRUE;
		case IBUS_KEY_Up:
			if (e->converting)
			{
				ibus_lookup_table_cursor_up(e->table);
				ShowState(e);
			}
			return TRUE;
		case IBUS_KEY_Return:
		{
			const std::string text =
			    e->converting ? Candidates[ibus_lookup_table_get_cursor_pos(e->table)] : *e->reading;
			Drop(e);
			ibus_engine_commit_text(engine, ibus_text_new_from_string(text.c_str()));
			return TRUE;
		}
		case IBUS_KEY_Escape:
			Drop(e);
			return TRUE;
		default:
			// Anything else is the application's while composing too.
			return FALSE;
		}
	}

	void FocusIn(IBusEngine* engine)
	{
		Say("FOCUS_IN " + Name(engine));
	}

	void FocusOut(IBusEngine* engine)
	{
		Say("FOCUS_OUT " + Name(engine));
	}

	void Reset(IBusEngine* engine)
	{
		Say("RESET " + Name(engine));
		Drop(reinterpret_cast<TestEngine*>(engine));
	}

	void Enable(IBusEngine* engine)
	{
		Say("ENABLE " + Name(engine));
	}

	void Finalize(GObject* object)
	{
		auto* e = reinterpret_cast<TestEngine*>(object);
		delete e->reading;
		g_object_unref(e->table);
		G_OBJECT_CLASS(test_engine_parent_class)->finalize(object);
	}
} // namespace

static void test_engine_class_init(TestEngineClass* klass)
{
	auto* engine = IBUS_ENGINE_CLASS(klass);
	engine->process_key_event = ProcessKey;
	engine->focus_in = FocusIn;
	engine->focus_out = FocusOut;
	engine->reset = Reset;
	engine->enable = Enable;
	G_OBJECT_CLASS(klass)->finalize = Finalize;
}

static void test_engine_init(TestEngine* e)
{
	e->reading = new std::string;
	e->converting = false;
	e->table = ibus_lookup_table_new(PageSize, 0, TRUE, FALSE);
	g_object_ref_sink(e->table);
	for (const char* candidate : Candidates)
	{
		ibus_lookup_table_append_candidate(e->table, ibus_text_new_from_static_string(candidate));
	}
}

// ---------------------------------------------------------------- main

int main()
{
	ibus_init();
	IBusBus* bus = ibus_bus_new();
	if (!ibus_bus_is_connected(bus))
	{
		std::fprintf(stderr, "no IBus daemon at %s\n", std::getenv("IBUS_ADDRESS") ? std::getenv("IBUS_ADDRESS") : "?");
		return 1;
	}
	g_signal_connect(bus, "disconnected", G_CALLBACK(+[](IBusBus*, gpointer) { ibus_quit(); }), nullptr);
	GDBusConnection* connection = ibus_bus_get_connection(bus);

	IBusFactory* factory = ibus_factory_new(connection);
	IBusComponent* component =
	    ibus_component_new("org.orbak.TestInputMethod", "Orbak test input method", "1.0", "", "", "", "", "");
	for (const auto& [name, language] :
	     {std::pair{"orbtest-ja", "ja"}, std::pair{"orbtest-zh", "zh_CN"}, std::pair{"orbtest-commit", "ja"}})
	{
		ibus_factory_add_engine(factory, name, test_engine_get_type());
		ibus_component_add_engine(component, ibus_engine_desc_new(name, name, "", language, "", "", "", "us"));
	}
	if (!ibus_bus_register_component(bus, component))
	{
		std::fprintf(stderr, "the daemon refused the component\n");
		return 1;
	}
	// Asynchronously: the daemon asks this program's factory for the engine before it answers.
	ibus_bus_set_global_engine_async(
	    bus, "orbtest-ja", -1, nullptr,
	    +[](GObject* source, GAsyncResult* result, gpointer)
	    {
		    if (ibus_bus_set_global_engine_async_finish(IBUS_BUS(source), result, nullptr))
		    {
			    Say("READY");
		    }
		    else
		    {
			    std::fprintf(stderr, "orbtest-ja could not be made the global engine\n");
			    ibus_quit();
		    }
	    },
	    nullptr);
	ibus_main();
	g_object_unref(factory);
	g_object_unref(bus);
	return 0;
}
