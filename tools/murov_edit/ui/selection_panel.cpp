// The selection's panel: every field of the selected entity, portal, light or the spawn, the fields
// that several selected things share, and the buttons that add things in front of the 3D
// camera. Each field says in its tooltip what it means and what 0 means.
#include <cstdio>
#include <cstring>
#include <string>

#include "imgui.h"
#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "murov_edit/model/texture_slots.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_edit/ui/fields.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_words.h"

namespace {

// Shows the selected things and turns each edit into a text command, such as "set entity 3 texture
// 13", which goes to issue() or issue_lines(). draw_selection_panel chooses the fields by how many
// things are selected and of what kind, then draws the add buttons below them. The field functions
// build the head of the command, and the value is added when the user changes it. The level is
// read through const references, so what a field shows comes from the session's level, while edits
// go out as commands.
std::string default_text(const char* what, int32_t value, const char* unit) {
  return std::string(what) + "; 0 keeps the game's default, " + std::to_string(value) + unit;
}

// The texture slot as a list of the slots' names and uses.
void slot_combo(Ui& ui, uint32_t value, const std::string& command_head) {
  const SlotSource source = ui.session.slot_source();
  const std::string current =
      std::to_string(value) + " " + slot_name(static_cast<int32_t>(value), source);
  ImGui::SetNextItemWidth(200);
  if (ImGui::BeginCombo("texture", current.c_str())) {
    for (int32_t s = 0; s < 16; ++s) {
      const std::string name = std::to_string(s) + " " + slot_name(s, source);
      // SameLine follows a drawn image only. A slot without a texture would otherwise have its
      // name pulled onto the line of the item before it.
      if (ui.slot_textures[s] != nullptr) {
        ImGui::Image(ui.slot_textures[s], ImVec2(18, 18));
        ImGui::SameLine();
      }
      // Selectable also returns true for a click on the slot already in use, so the second test
      // keeps that click from issuing a command that changes nothing.
      if (ImGui::Selectable(name.c_str(), static_cast<uint32_t>(s) == value) &&
          static_cast<uint32_t>(s) != value) {
        issue(ui, command_head + " " + std::to_string(s));
      }
      tip(slot_use(s));
    }
    ImGui::EndCombo();
  }
  tip("the texture slot the entity is drawn with; with behaviour 0 the slot also gives the kind "
      "(11 barrel, 13 enemy, 14 medkit, 15 ammunition)");
}

void entity_fields(Ui& ui, const LevelData& l, int32_t i) {
  const EntityRecord& e = l.entities[static_cast<size_t>(i)];
  const std::string head = "set entity " + std::to_string(i) + " ";
  const EntityBehaviour b = decode_behaviour(e.behaviour);
  // The kind is worked out from the behaviour and the texture together, so a new texture alone can
  // change the kind shown here.
  const int32_t kind = entity_kind(e.behaviour, e.texture);
  const char* kind_name = name_of(ENTITY_KIND_NAMES, static_cast<uint32_t>(kind));
  ImGui::Text("entity %d: %s", i, kind_name != nullptr ? kind_name : "?");
  // The stored position is converted by the level's version, so the field and the command both
  // speak in map units. The limit 2047 is the last unit of 32 cells of 64.
  int_field(ui, "x", entity_map_units(l.version, e.x), 0, 2047, head + "x",
            "map units from the west edge, 0..2047 (64 a cell)");
  int_field(ui, "y", entity_map_units(l.version, e.y), 0, 2047, head + "y",
            "map units from the north edge, 0..2047 (64 a cell)");
  slot_combo(ui, e.texture, head + "texture");
  // The record holds the scale as fixed point with 65536 for 1, so 98304 is shown as 1.5.
  float scale = static_cast<float>(e.scale) / 65536.0f;
  ImGui::SetNextItemWidth(120);
  ImGui::InputFloat("scale", &scale, 0.125f, 0.5f, "%.4f");
  tip("the sprite's size, 1 the cell's height, 0..16; 0 draws it at 1, the game's default");
  // Typed text is taken when the field is left, so the "1" on the way to "1.5" issues nothing. The
  // second half takes an edit that is reported while the field is not active.
  if (ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) {
    if (scale < 0 || scale > 16) {
      say(ui, "scale " + std::to_string(scale) + " is refused: it takes 0..16", true);
    } else {
      char text[32];
      // The command carries four decimals, so 1.5 goes out as "1.5000". The range test above keeps
      // the text far shorter than the buffer.
      std::snprintf(text, sizeof text, "%.4f", scale);
      issue(ui, head + "scale " + text);
    }
  }
  // A new kind takes its own slot when the entity still wears the old kind's.
  const char* current = kind_name != nullptr ? kind_name : "?";
  ImGui::SetNextItemWidth(140);
  if (ImGui::BeginCombo("kind", current)) {
    for (const NameValue* n = ENTITY_KIND_NAMES; n->name != nullptr; ++n) {
      // A click on the present kind is passed over like no click at all, so the commands below are
      // built for a real change.
      if (!ImGui::Selectable(n->name, static_cast<int32_t>(n->value) == kind) ||
          static_cast<int32_t>(n->value) == kind) {
        continue;
      }
      std::vector<std::string> lines = {head + "kind " + n->name};
      // If slot_of_kind gives 11 for the old kind and 13 for the new one, an entity wearing 11
      // gets a second line "texture 13", while one wearing 5 keeps its 5.
      if (e.texture == slot_of_kind(kind))
        lines.push_back(head + "texture " +
                        std::to_string(slot_of_kind(static_cast<int32_t>(n->value))));
      issue_lines(ui, head + "kind " + n->name, lines);
    }
    ImGui::EndCombo();
  }
  tip("what the entity does in the game: an enemy chases and strikes, a medkit heals, "
      "ammunition fills up, a key opens locked doors, a switch toggles, a barrel explodes");
  const std::string health = default_text("the health", ENTITY_DEFAULT_HEALTH, "");
  const std::string speed =
      default_text("an enemy's speed", ENTITY_DEFAULT_SPEED, " map units a frame");
  // The default sight is kept in map units but the field counts cells, hence the division by 64: a
  // default of 512 would read as 8 cells.
  const std::string sight =
      default_text("how far an enemy sees, in cells", ENTITY_DEFAULT_SIGHT / 64, " cells");
  int_field(ui, "health", static_cast<int32_t>(b.health), 0, 255, head + "health", health.c_str());
  int_field(ui, "speed", static_cast<int32_t>(b.speed), 0, 255, head + "speed", speed.c_str());
  int_field(ui, "sight", static_cast<int32_t>(b.sight_cells), 0, 255, head + "sight_cells",
            sight.c_str());
}

void portal_fields(Ui& ui, const LevelData& l, int32_t i) {
  const PortalRecord& p = l.portals[static_cast<size_t>(i)];
  const std::string head = "set portal " + std::to_string(i) + " ";
  ImGui::Text("portal %d at cell (%d, %d)", i, p.cell_x, p.cell_y);
  // The buffer is static because InputText edits it over many frames. The index beside it tells
  // which portal the text was taken from.
  static char name[64];
  static int32_t editing = -1;
  // The text is read again from the record when another portal is shown or when no item is active,
  // so changes made elsewhere appear here. While the user types it is left alone, since a refill
  // would wipe the unfinished name.
  if (editing != i || !ImGui::IsAnyItemActive()) {
    const std::string quoted = quote_bytes(p.level_name, PORTAL_NAME_SIZE);
    // The first and last characters, the quotes that quote_bytes puts round the name, are cut off
    // here; the command below puts quotes round the text again.
    std::snprintf(name, sizeof name, "%s", quoted.substr(1, quoted.size() - 2).c_str());
    editing = i;
  }
  ImGui::SetNextItemWidth(200);
  ImGui::InputText("destination file", name, sizeof name);
  tip("the level file the portal leads to, beside this level (NAME.dat, at most 31 bytes)");
  if (ImGui::IsItemDeactivatedAfterEdit()) issue(ui, head + "level_name \"" + name + "\"");
  int dest[2] = {p.dest_x, p.dest_y};
  ImGui::SetNextItemWidth(160);
  ImGui::InputInt2("destination cell", dest);
  tip("the column and row 0..31 where the player arrives in the destination level");
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    // Column and row travel in one command, so one bad number refuses both: (5, 40) leaves the
    // portal as it was.
    if (dest[0] < 0 || dest[1] < 0 || dest[0] > 31 || dest[1] > 31) {
      say(ui, "the destination cell takes columns and rows 0..31", true);
    } else {
      issue(ui, head + "dest " + std::to_string(dest[0]) + " " + std::to_string(dest[1]));
    }
  }
  // A full turn is 512 steps, so 511 is the last direction before east comes round again.
  int_field(ui, "arrival angle", p.dest_angle, 0, 511, head + "dest_angle",
            "where the player faces on arrival: 0 east, 128 south, 256 west, 384 north");
  bool fade = p.fade != 0;
  if (ImGui::Checkbox("fade", &fade)) issue(ui, head + "fade " + (fade ? "1" : "0"));
  tip("the level change fades to black and back; 0 changes at once");
}

void light_fields(Ui& ui, const LevelData& l, int32_t i) {
  const LightSource& s = l.lights[static_cast<size_t>(i)];
  const std::string head = "set light " + std::to_string(i) + " ";
  ImGui::Text("light %d", i);
  int_field(ui, "x", s.x, 0, 2047, head + "x", "map units from the west edge, 0..2047");
  int_field(ui, "y", s.y, 0, 2047, head + "y", "map units from the north edge, 0..2047");
  name_combo(ui, "type", LIGHT_TYPE_NAMES, static_cast<uint32_t>(s.type), head + "type",
             "static, dynamic or pulsing (pulsing ones are animated by the light frame)");
  // The order of the names is the order of the bits in flags: bit 0 is "on", bit 1 "shadows", bit
  // 2 "flicker". The help texts follow the same order.
  const char* names[3] = {"on", "shadows", "flicker"};
  const char* helps[3] = {"the light shines (off: it is kept but gives no light)",
                          "walls between the light and a place keep the light from it",
                          "its intensity wavers from frame to frame"};
  for (int bit = 0; bit < 3; ++bit) {
    bool set = (s.flags >> bit) & 1;
    if (bit > 0) ImGui::SameLine();
    if (ImGui::Checkbox(names[bit], &set)) {
      // The exclusive or flips the clicked bit and keeps the rest. With flags 5 (on and flicker),
      // a click on "shadows" sends 5 ^ 2 = 7.
      issue(ui, head + "flags " + std::to_string(static_cast<uint32_t>(s.flags) ^ (1u << bit)));
    }
    tip(helps[bit]);
  }
  int_field(ui, "radius", s.radius, 1, 2048, head + "radius",
            "how far the light reaches in map units (64 a cell)");
  int_field(ui, "intensity", s.intensity, 0, 255, head + "intensity",
            "the light's strength at its centre, 0..255");
  colour_field(ui, "colour", static_cast<uint32_t>(s.color), head + "color", "the light's colour");
}

// The fields that several selected things share, set on all of them at once.
void shared_fields(Ui& ui, const LevelData& l, const std::vector<ThingRef>& s) {
  // The kind's number is the index, and the text below reads 0 as entities, 1 as portals and 2 as
  // lights. A kind numbered 3 or more would need a larger array.
  size_t counts[3] = {};
  for (const ThingRef& t : s) counts[static_cast<int>(t.kind)] += 1;
  ImGui::Text("%zu selected: %zu entities, %zu portals, %zu lights", s.size(), counts[0], counts[1],
              counts[2]);
  ImGui::TextWrapped(
      "A field set here is set on every selected thing that has it; "
      "drag or the arrow keys move them all, Delete deletes them.");
  if (counts[0] > 0) {
    // The fields show the values of the first selected entity, and the others may differ. The
    // count above zero guarantees that the loop finds one, so the starting 0 is not used as an
    // index by itself.
    size_t i = 0;
    for (const ThingRef& t : s) {
      if (t.kind == RecordKind::ENTITY) {
        i = static_cast<size_t>(t.index);
        break;
      }
    }
    const EntityRecord& e = l.entities[i];
    const EntityBehaviour b = decode_behaviour(e.behaviour);
    // ImGui hides the part of a label from "##" on but uses it for the item's identity, which
    // keeps these fields apart from those of a single thing. The command names no index, as it is
    // meant for the whole selection.
    name_combo(ui, "kind##all", ENTITY_KIND_NAMES,
               static_cast<uint32_t>(entity_kind(e.behaviour, e.texture)), "set_selected kind",
               "the kind of every selected entity");
    int_field(ui, "texture##all", static_cast<int32_t>(e.texture), 0, 15, "set_selected texture",
              "the texture slot of every selected entity");
    int_field(ui, "health##all", static_cast<int32_t>(b.health), 0, 255, "set_selected health",
              "the health of every selected entity; 0 the default");
  }
  // Portals have no shared fields here, so a selection of portals alone shows the counts and the
  // hint.
  if (counts[2] > 0) {
    size_t i = 0;
    for (const ThingRef& t : s) {
      if (t.kind == RecordKind::LIGHT) {
        i = static_cast<size_t>(t.index);
        break;
      }
    }
    const LightSource& light = l.lights[i];
    int_field(ui, "radius##all", light.radius, 1, 2048, "set_selected radius",
              "the radius of every selected light");
    int_field(ui, "intensity##all", light.intensity, 0, 255, "set_selected intensity",
              "the intensity of every selected light");
    colour_field(ui, "colour##all", static_cast<uint32_t>(light.color), "set_selected color",
                 "the colour of every selected light");
  }
}

void add_buttons(Ui& ui) {
  // This is a reference to the session's level, so the sizes read after a successful issue() below
  // already count the new record, and size - 1 is its index.
  const LevelData& l = ui.session.level().level;
  int32_t column = 0, row = 0;
  cell_in_front(ui, column, row);
  const std::string cell = std::to_string(column) + " " + std::to_string(row);
  ImGui::Text("Add in front of the 3D camera, cell (%d, %d):", column, row);
  // GetWindowContentRegionMax is relative to the window while GetItemRectMax is in screen
  // coordinates, so the window's position is added before the two are compared.
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  for (const NameValue* n = ENTITY_KIND_NAMES; n->name != nullptr; ++n) {
    // The buttons wrap at the panel's edge.
    if (n != ENTITY_KIND_NAMES && ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x +
                                          ImGui::CalcTextSize(n->name).x +
                                          2 * ImGui::GetStyle().FramePadding.x <
                                      right) {
      // The next button stays on the line if the last one's right edge, the spacing, the name's
      // width and the padding on both sides end before the panel's edge: 200 + 8 + 40 + 2 * 4 =
      // 256 fits within 300.
      ImGui::SameLine();
    }
    if (ImGui::SmallButton(n->name)) {
      const std::string line = "entity cell " + cell + " texture " +
                               std::to_string(slot_of_kind(static_cast<int32_t>(n->value))) +
                               " kind " + n->name;
      // The selection moves only when the command succeeded; after a refusal the last entity would
      // be an older one.
      if (issue(ui, line)) {
        ui.session.set_selection(
            {ThingRef{RecordKind::ENTITY, static_cast<int32_t>(l.entities.size()) - 1}});
        // The spawn's fields are drawn when nothing else is selected, so without this they would
        // come back once the new entity is deselected.
        ui.spawn_selected = false;
      }
    }
    spot(ui, std::string("add ") + n->name);
    tip("adds an entity of this kind with its slot's texture and the kind's defaults");
  }
  if (ImGui::Button("Add light")) {
    if (issue(ui, "light cell " + cell + " radius 256 intensity 200")) {
      ui.session.set_selection(
          {ThingRef{RecordKind::LIGHT, static_cast<int32_t>(l.lights.size()) - 1}});
    }
  }
  tip("adds a white light of radius 256 (4 cells); lights show in light mode 2, dynamic");
  ImGui::SameLine();
  if (ImGui::Button("Add portal")) {
    // The portal needs both its record and its tile, so the two lines go together under one label.
    // For cell (5, 7) the second is "tile 5 7 10".
    if (issue_lines(
            ui, "add a portal at cell " + cell,
            {"portal cell " + cell + " level_name \"map.dat\" dest 2 2", "tile " + cell + " 10"})) {
      ui.session.set_selection(
          {ThingRef{RecordKind::PORTAL, static_cast<int32_t>(l.portals.size()) - 1}});
    }
  }
  spot(ui, "add portal");
  tip("adds a portal record and paints its cell with the portal code 10; set its destination "
      "file and cell here");
  ImGui::TextDisabled("Ctrl+D duplicates, Delete deletes, Shift+click adds to the selection");
}

}  // namespace

void draw_selection_panel(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  const std::vector<ThingRef>& s = ui.session.selection();
  if (s.size() == 1) {
    // This is a copy, so the three tests below look at the same thing even if a command issued by
    // the fields changes the selection in between.
    const ThingRef t = s.front();
    if (t.kind == RecordKind::ENTITY) entity_fields(ui, l, t.index);
    if (t.kind == RecordKind::PORTAL) portal_fields(ui, l, t.index);
    if (t.kind == RecordKind::LIGHT) light_fields(ui, l, t.index);
  } else if (s.size() > 1) {
    shared_fields(ui, l, s);
  } else if (ui.spawn_selected) {
    ImGui::Text("spawn at cell (%d, %d)", l.spawn_x, l.spawn_y);
    const std::string at = std::to_string(l.spawn_x) + " " + std::to_string(l.spawn_y);
    // The spawn command takes the cell and the angle together, so the present cell is sent along
    // to change the angle alone.
    int_field(ui, "angle", l.spawn_angle, 0, 511, "spawn " + at,
              "where the player faces at the start: 0 east, 128 south, 256 west, 384 north");
  } else {
    ImGui::TextWrapped(
        "Select a thing on the grid with the Select tool (S), or drag a box "
        "around several.");
  }
  ImGui::Separator();
  add_buttons(ui);
}
