// What a save game's layout word covers: a description of every field of every struct a
// save holds (its name, offset, size, kind of number and array counts, and the fields of
// the structs it is made of), and the CRC-32 over the descriptions that the header
// carries. A build whose saved state is laid out otherwise in any of these has another
// word and refuses the file. The descriptions are written in save_layout.cpp, one table
// per struct in the order of its fields; the compiler holds each table complete (every
// field named, in order, none left out) with CHECK_SAVED_FIELDS.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

struct SavedStruct;

// One field of a saved struct.
struct SavedField {
  const char* name;
  uint32_t offset;
  uint32_t size;   // bytes, the whole array for an array
  uint32_t align;  // of its element type: what the layout check allows for padding
  char kind;       // of its elements: 'i' signed, 'u' unsigned, 'c' char, 's' a described struct
  uint32_t rank;   // 0 one value, 1 an array, 2 an array of arrays
  uint32_t extents[2];
  uint32_t slots;              // the initialisers it takes in aggregate initialisation
  const SavedStruct* element;  // the description of its element struct, for kind 's'
};

struct SavedStruct {
  uint32_t size;
  uint32_t align;
  const SavedField* fields;
  uint32_t field_count;
};

// A saved block: a name of the engine's state table and its struct's description.
struct SavedBlock {
  const char* name;
  const SavedStruct* layout;
};

// The CRC-32 over the blocks' names and sizes and their fields' descriptions, each nested
// struct's fields within the field that holds it.
uint32_t save_layout_word(const SavedBlock* blocks, uint32_t count);

// CRC-32 (the polynomial of zip and PNG) of n bytes, continued from crc.
uint32_t save_crc32(const void* data, uint32_t n, uint32_t crc = 0);

// The description of each struct a save holds, element structs included; nullptr for a
// type without one, and described_for_saves<T> says which have one. Both are specialised
// in this header for each described struct.
template <class T>
inline constexpr const SavedStruct* saved_layout_of = nullptr;
template <class T>
inline constexpr bool described_for_saves = false;

struct WorldState;
struct Player;
struct PlayerStats;
struct GameOptions;
struct InputState;
struct EntityState;
struct LightState;
struct SceneState;
struct ToastState;
struct SaveExtras;
struct EntityRecord;
struct PortalRecord;
struct LightSource;
struct LightFrame;
struct SceneEvent;
struct SceneText;
struct CameraMove;
struct CameraTurn;
struct FadeRamp;
struct CampaignState;
struct SaveSummary;
struct SaveDate;

#define MUROV_SAVED_STRUCT(T, NAME)                               \
  extern const SavedStruct NAME;                                  \
  template <>                                                     \
  inline constexpr const SavedStruct* saved_layout_of<T> = &NAME; \
  template <>                                                     \
  inline constexpr bool described_for_saves<T> = true
MUROV_SAVED_STRUCT(WorldState, SAVED_WORLD_STATE);
MUROV_SAVED_STRUCT(Player, SAVED_PLAYER);
MUROV_SAVED_STRUCT(PlayerStats, SAVED_PLAYER_STATS);
MUROV_SAVED_STRUCT(GameOptions, SAVED_GAME_OPTIONS);
MUROV_SAVED_STRUCT(InputState, SAVED_INPUT_STATE);
MUROV_SAVED_STRUCT(EntityState, SAVED_ENTITY_STATE);
MUROV_SAVED_STRUCT(LightState, SAVED_LIGHT_STATE);
MUROV_SAVED_STRUCT(SceneState, SAVED_SCENE_STATE);
MUROV_SAVED_STRUCT(ToastState, SAVED_TOAST_STATE);
MUROV_SAVED_STRUCT(SaveExtras, SAVED_EXTRAS);
MUROV_SAVED_STRUCT(EntityRecord, SAVED_ENTITY_RECORD);
MUROV_SAVED_STRUCT(PortalRecord, SAVED_PORTAL_RECORD);
MUROV_SAVED_STRUCT(LightSource, SAVED_LIGHT_SOURCE);
MUROV_SAVED_STRUCT(LightFrame, SAVED_LIGHT_FRAME);
MUROV_SAVED_STRUCT(SceneEvent, SAVED_SCENE_EVENT);
MUROV_SAVED_STRUCT(SceneText, SAVED_SCENE_TEXT);
MUROV_SAVED_STRUCT(CameraMove, SAVED_CAMERA_MOVE);
MUROV_SAVED_STRUCT(CameraTurn, SAVED_CAMERA_TURN);
MUROV_SAVED_STRUCT(FadeRamp, SAVED_FADE_RAMP);
MUROV_SAVED_STRUCT(CampaignState, SAVED_CAMPAIGN_STATE);
MUROV_SAVED_STRUCT(SaveSummary, SAVED_SAVE_SUMMARY);
MUROV_SAVED_STRUCT(SaveDate, SAVED_SAVE_DATE);
#undef MUROV_SAVED_STRUCT

namespace save_layout_detail {

// The shape of a field's type: its element type, rank and extents, and how many
// initialisers aggregate initialisation gives it (a built-in array takes one per element,
// brace elision reaching through arrays of arrays; anything else takes one).
template <class T>
struct Shape {
  using Element = T;
  static constexpr uint32_t rank = 0;
  static constexpr std::array<uint32_t, 2> extents = {1, 1};
  static constexpr uint32_t slots = 1;
};
template <class T, size_t N>
struct Shape<T[N]> {
  using Element = std::remove_all_extents_t<T>;
  static constexpr uint32_t rank = 1 + std::rank_v<T>;
  static_assert(std::rank_v<T> <= 1, "a saved array has at most two dimensions");
  static constexpr std::array<uint32_t, 2> extents = {
      static_cast<uint32_t>(N), static_cast<uint32_t>(std::rank_v<T> == 1 ? std::extent_v<T> : 1)};
  static constexpr uint32_t slots = extents[0] * extents[1];
};
template <class T, size_t N>
struct Shape<std::array<T, N>> {
  using Element = T;
  static constexpr uint32_t rank = 1;
  static constexpr std::array<uint32_t, 2> extents = {static_cast<uint32_t>(N), 1};
  static constexpr uint32_t slots = 1;
};

template <class E>
constexpr char kind_of() {
  if constexpr (std::is_class_v<E>) {
    static_assert(described_for_saves<E>, "a saved struct's fields need a description");
    return 's';
  } else {
    static_assert(std::is_integral_v<E> || std::is_enum_v<E>, "saved fields hold integers");
    if constexpr (std::is_same_v<E, char>) return 'c';
    if constexpr (std::is_enum_v<E>) return std::is_signed_v<std::underlying_type_t<E>> ? 'i' : 'u';
    return std::is_signed_v<E> ? 'i' : 'u';
  }
}

template <class E>
constexpr const SavedStruct* element_of() {
  if constexpr (std::is_class_v<E>) return saved_layout_of<E>;
  return nullptr;
}

template <class F>
constexpr SavedField field(const char* name, size_t offset) {
  using S = Shape<F>;
  using E = typename S::Element;
  return SavedField{name,
                    static_cast<uint32_t>(offset),
                    sizeof(F),
                    static_cast<uint32_t>(alignof(E)),
                    kind_of<E>(),
                    S::rank,
                    {S::extents[0], S::extents[1]},
                    S::slots,
                    element_of<E>()};
}

// An initialiser that converts to any type: T{AnyField{} x N} compiles exactly when the
// aggregate T takes N or fewer initialisers.
struct AnyField {
  template <class U>
  constexpr operator U() const noexcept {
    return U{};
  }
};
template <size_t>
using any_field = AnyField;

template <class T, size_t... I>
constexpr bool takes(std::index_sequence<I...>) {
  return requires { T{any_field<I>{}...}; };
}

template <class T, uint32_t N>
constexpr bool takes_exactly = takes<T>(std::make_index_sequence<N>{}) &&
                               !takes<T>(std::make_index_sequence<N + 1>{});

template <size_t N>
constexpr uint32_t slots_of(const SavedField (&fields)[N]) {
  uint32_t slots = 0;
  for (const SavedField& f : fields) slots += f.slots;
  return slots;
}

// The fields in the order of their offsets, each where the one before it ends (past the
// padding its alignment needs), the last one ending where the struct does.
template <class T, size_t N>
constexpr bool laid_end_to_end(const SavedField (&fields)[N]) {
  uint32_t end = 0;
  for (const SavedField& f : fields) {
    const uint32_t align = f.align < alignof(T) ? f.align : static_cast<uint32_t>(alignof(T));
    if (f.offset != (end + align - 1) / align * align) return false;
    end = f.offset + f.size;
  }
  const uint32_t align = alignof(T);
  return (end + align - 1) / align * align == sizeof(T);
}

}  // namespace save_layout_detail

// The description of field M of struct T.
#define SAVED_FIELD(T, M) save_layout_detail::field<decltype(T::M)>(#M, offsetof(T, M))

// Holds a table of T's fields complete: laid end to end in T, and exactly as many
// initialisers as T takes, so a field left out of the table, even one that would fit in
// padding, fails to compile.
#define CHECK_SAVED_FIELDS(T, FIELDS)                                                       \
  static_assert(save_layout_detail::laid_end_to_end<T>(FIELDS),                             \
                #FIELDS " must name every field of " #T ", in order");                      \
  static_assert(save_layout_detail::takes_exactly<T, save_layout_detail::slots_of(FIELDS)>, \
                #FIELDS " must name every field of " #T)
