// The COM objects of drag and drop on their own: what the drop target accepts and queues, and the objects of a
// drag out of the window.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/clipboard/Clipboard.hpp"
#include "platform/shell32/DragQuery.hpp"
#include "window/CDragDrop.hpp"
#include "window/DragSource.hpp"

using namespace orb;

namespace
{
	// A FORMATETC for the whole content (index -1) of the given format in global memory, with no
	// target device.
	FORMATETC Format(const CLIPFORMAT format) { return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

	// Builds a CF_HDROP block: a DROPFILES header whose offset field points just past itself and
	// whose wide flag is TRUE, then the path and its terminator; room is made for (size + 2)
	// UTF-16 units, so "/tmp/x.txt" (10 units) takes the header plus 24 bytes.
	HGLOBAL FileList(const std::u16string& path)
	{
		const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(char16_t);
		const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
		auto* p = static_cast<unsigned char*>(GlobalLock(block));
		const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
		std::memcpy(p, &header, sizeof(header));
		std::memcpy(p + sizeof(header), path.c_str(), (path.size() + 1) * sizeof(char16_t));
		return block;
	}

	// A data object offering one format with a block, as another program's drag would.
	IDataObject* Offering(const CLIPFORMAT format, const HGLOBAL block)
	{
		// The caller owns the returned object and releases it when done.
		return new detail::DataObject{Format(format), block};
	}

	// Holds a drop target for one test, built with a null argument; the reference added here and
	// given back on destruction keeps it alive across every call the test makes.
	struct Target
	{
		detail::DropTarget* target = new detail::DropTarget{nullptr};
		Target() { target->AddRef(); }
		~Target() { target->Release(); }
	};
} // namespace

TEST(DropTarget, FilesAreCopiedTextOnlyLinkedOnceAccepted)
{
	Target t;
	IDataObject* files = Offering(CF_HDROP, FileList(u"/tmp/x.txt"));
	// The source offers both copy and link; a file list must be narrowed to copy alone.
	DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
	EXPECT_EQ(t.target->DragEnter(files, 0, POINTL{0, 0}, &effect), S_OK);
	EXPECT_EQ(effect, DROPEFFECT_COPY);
	// Drop queues each path of the list, converted to a UTF-32 string.
	EXPECT_EQ(t.target->Drop(files, 0, POINTL{0, 0}, &effect), S_OK);
	ASSERT_EQ(t.target->m_filePaths.size(), 1u);
	EXPECT_EQ(t.target->m_filePaths[0].path, U"/tmp/x.txt");
	files->Release();

	// The data object here offers CF_HDROP only: a text drag is a data object answering CF_UNICODETEXT, which
	// this one imitates by the format it was made with.
	const std::u16string text = u"hi";
	// Room for "hi" and its terminator as UTF-16: (2 + 1) × 2 = 6 bytes.
	const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
	std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
	// A minimal data object answering CF_UNICODETEXT only; GetData hands out a fresh fixed copy of
	// the block each time, so the receiver may free its medium while the original stays, and the
	// last Release frees the block and the object.
	struct TextData final : IDataObject
	{
		HGLOBAL block;
		// Starts at 1 for the reference its creator holds.
		std::atomic<ULONG> refs{1};
		explicit TextData(HGLOBAL b) : block{b} {}
		HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
		ULONG AddRef() override { return ++refs; }
		ULONG Release() override
		{
			const ULONG left = --refs;
			if (!left)
			{
				GlobalFree(block);
				delete this;
			}
			return left;
		}
		HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override
		{
			if (QueryGetData(f) != S_OK)
			{
				return DV_E_FORMATETC;
			}
			const HGLOBAL copy = GlobalAlloc(GMEM_FIXED, GlobalSize(block));
			std::memcpy(GlobalLock(copy), GlobalLock(block), GlobalSize(block));
			*m = STGMEDIUM{TYMED_HGLOBAL, copy, nullptr};
			return S_OK;
		}
		HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
		HRESULT QueryGetData(FORMATETC* f) override { return f->cfFormat == CF_UNICODETEXT ? S_OK : DV_E_FORMATETC; }
		HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
		HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
		HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
		HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
	};
	auto* textData = new TextData{block};
	effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
	// Without m_acceptText a text drag is refused outright: cancel, no effect left, and no drag
	// recorded as in progress.
	EXPECT_EQ(t.target->DragEnter(textData, 0, POINTL{0, 0}, &effect), DRAGDROP_S_CANCEL);
	EXPECT_EQ(effect, DROPEFFECT_NONE);
	EXPECT_FALSE(t.target->m_dragging);

	// Once text is accepted the same offer is narrowed to link only, and the target marks a drag
	// in progress until DragLeave.
	t.target->m_acceptText = true;
	effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
	EXPECT_EQ(t.target->DragEnter(textData, 0, POINTL{0, 0}, &effect), S_OK);
	EXPECT_EQ(effect, DROPEFFECT_LINK);
	EXPECT_TRUE(t.target->m_dragging);
	EXPECT_EQ(t.target->DragLeave(), S_OK);
	EXPECT_FALSE(t.target->m_dragging);
	// Drop still queues the text after DragLeave, decoded from UTF-16 to "hi".
	EXPECT_EQ(t.target->Drop(textData, 0, POINTL{0, 0}, &effect), S_OK);
	ASSERT_EQ(t.target->m_texts.size(), 1u);
	EXPECT_EQ(t.target->m_texts[0].text, U"hi");
	// The count falls from 1 to 0, which frees the block and the object.
	textData->Release();
}

TEST(DragSource, QueryContinueDragFollowsEscapeAndTheButtons)
{
	// Built holding its creator's reference; the final Release must return 0, showing nothing else
	// kept one.
	auto* source = new detail::DropSource{};
	const struct
	{
		BOOL escape;
		DWORD keys;
		HRESULT result;
	} cases[] = {
	    {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
	    {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
	    {FALSE, 0, DRAGDROP_S_DROP},
	    {FALSE, MK_LBUTTON, S_OK},
	    {FALSE, MK_RBUTTON, S_OK},
	};
	// Escape or two buttons at once cancel, no button left down drops, and a single held button of
	// either kind keeps the drag going.
	for (const auto& c : cases)
	{
		EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result) << c.escape << " " << c.keys;
	}
	// The source leaves the cursor to the system's defaults.
	EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
	EXPECT_EQ(source->Release(), 0u);
}

TEST(DragSource, TheDataObjectServesACopyOfItsFileListAndEnumeratesItsFormat)
{
	auto* data = new detail::DataObject{Format(CF_HDROP), FileList(u"/tmp/out.png")};
	FORMATETC files = Format(CF_HDROP), text = Format(CF_UNICODETEXT);
	// Only the one format it was made with is offered, so a text query fails.
	EXPECT_EQ(data->QueryGetData(&files), S_OK);
	EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
	STGMEDIUM medium{};
	ASSERT_EQ(data->GetData(&files, &medium), S_OK);
	WCHAR name[260]{};
	// Index 0xFFFFFFFF asks DragQueryFileW for the number of files rather than a name.
	EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0xFFFFFFFFu, nullptr, 0), 1u);
	DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0, name, 260);
	EXPECT_EQ(std::u16string{name}, u"/tmp/out.png");
	// Frees the medium's copy; the object's own block stays for later calls.
	ReleaseStgMedium(&medium);
	EXPECT_EQ(data->GetDataHere(&files, &medium), DV_E_FORMATETC);
	EXPECT_EQ(data->DAdvise(&files, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);

	IEnumFORMATETC* formats = nullptr;
	// A direction other than DATADIR_GET, 2 here, is refused.
	EXPECT_EQ(data->EnumFormatEtc(2, &formats), E_NOTIMPL);
	ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
	FORMATETC got[2]{};
	ULONG fetched = 0;
	// Two asked for, one available: S_FALSE with one fetched.
	EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
	EXPECT_EQ(fetched, 1u);
	EXPECT_EQ(got[0].cfFormat, CF_HDROP);
	EXPECT_EQ(formats->Next(0, got, &fetched), E_INVALIDARG);
	// After Reset, the first Skip passes the single format and the second runs past the end.
	EXPECT_EQ(formats->Reset(), S_OK);
	EXPECT_EQ(formats->Skip(1), S_OK);
	EXPECT_EQ(formats->Skip(1), S_FALSE);
	IEnumFORMATETC* clone = nullptr;
	// The clone starts where the original stands, past its one format, so its Next fetches
	// nothing.
	ASSERT_EQ(formats->Clone(&clone), S_OK);
	EXPECT_EQ(clone->Next(1, got, &fetched), S_FALSE);
	EXPECT_EQ(fetched, 0u);
	clone->Release();
	formats->Release();
	IEnumFORMATETC* none = nullptr;
	// Creating an enumerator needs a format array and a nonzero count.
	EXPECT_EQ(detail::CEnumFormatEtc::Create(nullptr, 1, &none), E_INVALIDARG);
	EXPECT_EQ(detail::CEnumFormatEtc::Create(&files, 0, &none), E_INVALIDARG);
	EXPECT_EQ(data->Release(), 0u);
}

// Off X (here SDL's dummy video driver) there is nothing to drag onto.
TEST(DragSource, WithoutX11DraggingAFileOutGivesNone)
{
	CDragDrop dragDrop;
	EXPECT_EQ(dragDrop.makeDragDrop(U"/tmp/out.png"), none);
}

// Another program's code asks for IUnknown by the system's own number, not by the layer's declaration.
TEST(DragSource, EveryObjectAnswersTheSystemsIUnknown)
{
	static constexpr IID SystemIUnknown{0x00000000u, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
	static constexpr IID SystemIDataObject{0x0000010Eu, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
	Target t;
	auto* data = new detail::DataObject{Format(CF_HDROP), FileList(u"/tmp/x")};
	auto* source = new detail::DropSource{};
	IEnumFORMATETC* formats = nullptr;
	ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
	// Each of the four objects must hand back its own pointer for IUnknown and count that
	// reference, which the Release right after returns.
	IUnknown* objects[] = {data, source, formats, t.target};
	for (IUnknown* object : objects)
	{
		void* unknown = nullptr;
		ASSERT_EQ(object->QueryInterface(SystemIUnknown, &unknown), S_OK);
		EXPECT_EQ(unknown, object);
		static_cast<IUnknown*>(unknown)->Release();
	}
	void* asData = nullptr;
	EXPECT_EQ(data->QueryInterface(SystemIDataObject, &asData), S_OK);
	static_cast<IUnknown*>(asData)->Release();
	// Balances the references taken at creation; the target is released by Target's destructor.
	formats->Release();
	source->Release();
	data->Release();
}
