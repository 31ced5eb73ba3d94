/*
 * Keeps the license list shown to users and writes it out as an HTML page that the browser then
 * opens. The list starts as the built-in licenses. An application license goes to the front, and
 * added licenses follow it, ahead of the built-ins. ShowLicenses reads the running manager from
 * the engine context and picks the page path from the filtered application ID. It launches the
 * browser only after the file has been written and closed.
 */
#include "CLicenseManager.hpp"
#include "EngineContext.hpp"
#include "LicenseManager.hpp"
#include "LicenseTable.hpp"
#include "SystemServices.hpp"
#include "foundation/Format.hpp"
#include "foundation/Resource.hpp"
#include "foundation/TextWriter.hpp"
#include "runtime/Logger.hpp"
#include "window/Key.hpp"

namespace orb
{
	namespace
	{
		constexpr Key KeyF1{InputDeviceType::Keyboard, 0x70};

		constexpr std::string_view PageHead = "<!DOCTYPE html>\n"
		                                      "<html lang=\"ja\">\n"
		                                      "<head>\n"
		                                      "<meta charset=\"UTF-8\" />\n"
		                                      "<title>Licenses</title>\n"
		                                      "<style>\n"
		                                      "body\t\t{ background-color: #f9f9f9; font-family: 'Segoe UI','Meiryo','Hiragino Kaku Gothic Pro','Osaka','MS PGothic','Arial',sans-serif; }\n"
		                                      "h3\t\t\t{ color: #333333; text-align: center; font-size: 28px; }\n"
		                                      "div\t\t\t{ font-size: 14px; line-height: 2; word-wrap: break-word; }\n"
		                                      "div.c0\t\t{ color: #333333; text-align: center; font-size: 20px; }\n"
		                                      "div.c1\t\t{ padding-bottom: 8px; color: #555555; text-align: center; font-size: 12px; }\n"
		                                      "div.c2\t\t{ padding-bottom: 24px; color: #888888; text-align: center; font-size: 9px; }\n"
		                                      "</style>\n"
		                                      "</head>\n"
		                                      "<body>\n"
		                                      "<h3>Licenses</h3>";

		// Notices are text, not markup: a '<' in a holder's address must not open a tag.
		String PageText(const String& text) { return text.xmlEscaped().replaced(U"\n", U"<br>"); }

		// Only these characters are kept in the application ID, which names the page file; for
		// example, "My Game!" becomes "MyGame".
		bool IsIDCharacter(const char32 c)
		{
			return (c == U'-') || (c == U'_') || (U'0' <= c && c <= U'9') || (U'A' <= c && c <= U'Z') ||
			       (U'a' <= c && c <= U'z');
		}
	} // namespace

	IOrbakLicenseManager* IOrbakLicenseManager::Create() { return new CLicenseManager(); }

	CLicenseManager::CLicenseManager() : m_licenses{detail::BuiltinLicenses()} {}

	// Destroyed after the logger: nothing to log to.
	CLicenseManager::~CLicenseManager() = default;

	void CLicenseManager::update()
	{
		// Checked on every update; after disableDefaultTrigger, only explicit ShowLicenses calls
		// write the page.
		if (m_defaultTriggerEnabled && KeyF1.down())
		{
			LicenseManager::ShowLicenses();
		}
	}

	void CLicenseManager::setApplicationLicense(const String& uniqueName, const LicenseInfo& license)
	{
		// A second call replaces the front entry instead of inserting, so the list holds at most
		// one application license and m_leadingCount counts it once.
		if (m_hasApplicationLicense)
		{
			m_licenses.front() = license;
		}
		else
		{
			m_licenses.insert(m_licenses.begin(), license);
			++m_leadingCount;
			m_hasApplicationLicense = true;
		}
		// Rebuilt on every call, so the latest unique name wins.
		m_applicationID.clear();
		for (const char32 c : uniqueName)
		{
			if (IsIDCharacter(c))
			{
				m_applicationID.push_back(c);
			}
		}
	}

	void CLicenseManager::addLicense(const LicenseInfo& license)
	{
		// Inserts just after earlier additions, which keeps call order: with built-ins [B1, B2],
		// setApplicationLicense(A) then addLicense(X) and addLicense(Y) give [A, X, Y, B1, B2].
		m_licenses.insert(m_licenses.begin() + m_leadingCount, license);
		++m_leadingCount;
	}

	const Array<LicenseInfo>& CLicenseManager::enumLicenses() const { return m_licenses; }

	const String& CLicenseManager::getApplicationID() const { return m_applicationID; }

	void CLicenseManager::disableDefaultTrigger() { m_defaultTriggerEnabled = false; }
}

namespace orb::LicenseManager
{
	void ShowLicenses()
	{
		const auto* manager = detail::Engine<IOrbakLicenseManager>();
		if (!manager)
		{
			return;
		}
		const String& id = manager->getApplicationID();
		// An ID that filtered down to nothing falls back to the engine's own page path.
		const String path = id.isEmpty() ? EngineLicensePagePath() : AppLicensePagePath(id);

		TextWriter writer{path, OpenMode::Truncate, TextEncoding::UTF8WithBOM};
		if (writer.isOpen())
		{
			writer.writeUTF8(PageHead);
			for (const LicenseInfo& license : manager->enumLicenses())
			{
				writer.writelnUTF8("<div class=\"c0\">");
				writer.writeln(PageText(license.title));
				writer.writelnUTF8("</div>\n");
				writer.writelnUTF8("<div class=\"c1\">");
				writer.writeln(PageText(license.copyright));
				writer.writelnUTF8("</div>\n");
				writer.writelnUTF8("<div class=\"c2\">");
				writer.writeln(PageText(license.text));
				writer.writelnUTF8("</div>\n");
			}
			writer.writeUTF8("<br>\n</body>\n</html>");
		}
		// A half-written or missing page is not worth opening.
		if (!writer.isOpen() || !writer.close())
		{
			LOG_FAIL(Fmt(U"LicenseManager::ShowLicenses(): Failed to write `{}`", path));
			return;
		}
		System::LaunchBrowser(path);
	}
} // namespace orb::LicenseManager
