/*
 * Optional holds a T in its own aligned bytes next to an engaged flag, with none as the empty
 * marker. Every path that makes a value goes through construct, which sets the flag after the
 * placement new, and every path that ends one goes through reset, which destroys the T and clears
 * the flag. Assignment reuses the contained T when both sides hold one and otherwise constructs or
 * resets. value() checks the flag and throws BadOptionalAccess, while * and -> do not.
 */
#pragma once
#include <exception>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace orb
{
	// The empty marker of Optional.
	struct None_t
	{
		struct Tag
		{
		};
		// The only constructor is explicit and takes a Tag, so a bare {} never converts to a
		// None_t.
		explicit constexpr None_t(Tag) noexcept {}

		// Every None_t equals every other, so none and unspecified compare equal.
		friend constexpr bool operator==(None_t, None_t) noexcept { return true; }
	};

	inline constexpr None_t none{None_t::Tag{}};
	inline constexpr None_t unspecified{None_t::Tag{}};

	class BadOptionalAccess : public std::exception
	{
	public:
		BadOptionalAccess() noexcept = default;
		BadOptionalAccess(const BadOptionalAccess&) noexcept = default;
		BadOptionalAccess& operator=(const BadOptionalAccess&) noexcept = default;

		[[nodiscard]] const char* what() const noexcept override { return "Bad optional access"; }
	};

	template <class T> class Optional
	{
		static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, None_t>);

	public:
		using value_type = T;

		// Storage is left unconstructed; only the flag, false, is set.
		constexpr Optional() noexcept {}
		constexpr Optional(None_t) noexcept {}

		// Optional, None_t and in_place_t arguments are excluded so that they reach their own
		// constructors; this one is explicit where U converts to T only explicitly.
		template <class U = T>
		requires(
		    std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Optional> &&
		    !std::is_same_v<std::remove_cvref_t<U>, None_t> &&
		    !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t>) constexpr explicit(!std::is_convertible_v<U&&, T>)
		    Optional(U&& value)
		{
			construct(std::forward<U>(value));
		}

		template <class... Args> constexpr explicit Optional(std::in_place_t, Args&&... args)
		{
			construct(std::forward<Args>(args)...);
		}

		Optional(const Optional& other) requires std::is_copy_constructible_v<T>
		{
			if (other.m_engaged)
			{
				construct(*other.ptr());
			}
		}

		// The source keeps its flag and holds its moved-from T; it is not emptied.
		Optional(Optional&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
		{
			if (other.m_engaged)
			{
				construct(std::move(*other.ptr()));
			}
		}

		~Optional() { reset(); }

		Optional& operator=(None_t) noexcept
		{
			reset();
			return *this;
		}

		Optional&
		operator=(const Optional& other) requires(std::is_copy_constructible_v<T>&& std::is_copy_assignable_v<T>)
		{
			if (this != &other)
			{
				assignFrom(other);
			}
			return *this;
		}

		Optional& operator=(Optional&& other) noexcept(
		    std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_assignable_v<T>)
		{
			if (this != &other)
			{
				assignFrom(std::move(other));
			}
			return *this;
		}

		template <class U = T>
		requires(std::is_constructible_v<T, U&&>&& std::is_assignable_v<T&, U&&> &&
		         !std::is_same_v<std::remove_cvref_t<U>, Optional> &&
		         !std::is_same_v<std::remove_cvref_t<U>, None_t>) Optional&
		operator=(U&& value)
		{
			if (m_engaged)
			{
				*ptr() = std::forward<U>(value);
			}
			else
			{
				construct(std::forward<U>(value));
			}
			return *this;
		}

		template <class... Args> T& emplace(Args&&... args)
		{
			// The old value is destroyed first, so a throwing constructor leaves the Optional
			// empty.
			reset();
			construct(std::forward<Args>(args)...);
			return *ptr();
		}

		void reset() noexcept
		{
			if (m_engaged)
			{
				ptr()->~T();
				m_engaged = false;
			}
		}

		[[nodiscard]] constexpr bool has_value() const noexcept { return m_engaged; }
		[[nodiscard]] constexpr explicit operator bool() const noexcept { return m_engaged; }

		[[nodiscard]] T& value() &
		{
			check();
			return *ptr();
		}
		[[nodiscard]] const T& value() const&
		{
			check();
			return *ptr();
		}
		[[nodiscard]] T&& value() &&
		{
			check();
			return std::move(*ptr());
		}

		template <class U> [[nodiscard]] T value_or(U&& fallback) const&
		{
			return m_engaged ? *ptr() : static_cast<T>(std::forward<U>(fallback));
		}
		template <class U> [[nodiscard]] T value_or(U&& fallback) &&
		{
			return m_engaged ? std::move(*ptr()) : static_cast<T>(std::forward<U>(fallback));
		}

		// Unchecked access, like a pointer: the caller has tested the flag.
		[[nodiscard]] T& operator*() & noexcept { return *ptr(); }
		[[nodiscard]] const T& operator*() const& noexcept { return *ptr(); }
		[[nodiscard]] T&& operator*() && noexcept { return std::move(*ptr()); }
		[[nodiscard]] T* operator->() noexcept { return ptr(); }
		[[nodiscard]] const T* operator->() const noexcept { return ptr(); }

		friend bool operator==(const Optional& a, const Optional& b)
		{
			if (a.m_engaged != b.m_engaged)
			{
				return false;
			}
			// Two empty Optionals are equal; an empty one and an engaged one are not.
			return !a.m_engaged || (*a.ptr() == *b.ptr());
		}
		friend bool operator==(const Optional& a, None_t) noexcept { return !a.m_engaged; }
		template <class U>
		requires(!std::is_same_v<std::remove_cvref_t<U>, Optional> &&
		         !std::is_same_v<std::remove_cvref_t<U>, None_t>) friend bool
		operator==(const Optional& a, const U& b)
		{
			// An empty Optional equals no plain value.
			return a.m_engaged && (*a.ptr() == b);
		}

	private:
		bool m_engaged = false;
		alignas(T) unsigned char m_storage[sizeof(T)];

		// std::launder gives a usable pointer to the T created by placement new in the byte array.
		T* ptr() noexcept { return std::launder(reinterpret_cast<T*>(m_storage)); }
		const T* ptr() const noexcept { return std::launder(reinterpret_cast<const T*>(m_storage)); }

		void check() const
		{
			if (!m_engaged)
			{
				throw BadOptionalAccess{};
			}
		}

		template <class... Args> void construct(Args&&... args)
		{
			::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
			// Set only after the constructor returns, so if it throws the flag stays false and
			// reset will not destroy a T that was never made.
			m_engaged = true;
		}

		template <class O> void assignFrom(O&& other)
		{
			// O is an Optional lvalue or rvalue: *std::forward<O>(other) then yields a const T& to
			// copy from or a T&& to move from.
			if (!other.m_engaged)
			{
				reset();
			}
			else if (m_engaged)
			{
				*ptr() = *std::forward<O>(other);
			}
			else
			{
				construct(*std::forward<O>(other));
			}
		}
	};

	// Deduces the element type from a plain value: Optional(5) is an Optional<int>.
	template <class T> Optional(T) -> Optional<T>;
} // namespace orb
