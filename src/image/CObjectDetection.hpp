#pragma once
#include <array>
#include <memory>
#include "IOrbakObjectDetection.hpp"
#include "foundation/String.hpp"

namespace orb
{
	class CObjectDetection final : public IOrbakObjectDetection
	{
	public:
		static constexpr size_t CascadeCount = 5;

		CObjectDetection();
		~CObjectDetection() override;
		void init() override;
		[[nodiscard]] Array<Rect> detectObjects(const Image& image, HaarCascade cascade, const Array<Rect>& regions,
		                                        int32 minNeighbors, const Point& minSize,
		                                        const Point& maxSize) override;
		[[nodiscard]] Array<Rect> detectObjects(const Image& image, HaarCascade cascade, int32 minNeighbors,
		                                        const Point& minSize, const Point& maxSize) override;

		// The decompressed copy of a cascade in the engine cache.
		[[nodiscard]] static String CachedCascadePath(HaarCascade cascade);
		// How often the grey matrix was (re-)created (tests).
		[[nodiscard]] uint32 grayMatrixCreations() const noexcept { return m_grayMatrixCreations; }

	private:
		struct OpenCVState; // the classifiers and the grey matrix, kept out of this header

		bool m_initialized = false;
		std::unique_ptr<OpenCVState> m_cv;
		std::array<bool, CascadeCount> m_loadFailed{};
		uint32 m_grayMatrixCreations = 0;

		// Loads the cascade on first use and fills the grey matrix; false when there is nothing to search.
		[[nodiscard]] bool prepare(const Image& image, HaarCascade cascade);
	};
} // namespace orb
