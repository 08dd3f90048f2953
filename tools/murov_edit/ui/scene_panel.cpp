// The Scene panel: Play in the 3D view at the game's pace, the events with their times
// (add, edit, reorder, delete) and the texts.
#include <cstdio>
#include <cstring>

#include "imgui.h"
#include "level/level_file.h"
#include "murov_edit/ui/editor_ui.h"
#include "murov_edit/ui/fields.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_words.h"

namespace {

// Draws the playback control, the event list with its editor and the text rows, taking events and
// texts from the session's level on each call. Edits leave as command lines through issue, while
// the selected event, the timeline and the playing flag live in the Ui. The list sets the selected
// index and the editor beside it acts on that index in the same frame, after checking it against
// the event count. A level whose version has no scene gets one line of advice instead.
void play_button(Ui& ui, const LevelData& l) {
  const bool play = ImGui::Button(ui.scene_playing ? "Stop (Esc)" : "Play");
  spot(ui, "scene play");
  tip("plays the scene in the 3D view from the camera's place, at the game's 60 frames a second");
  if (play) {
    if (ui.scene_playing) {
      // Stopping clears only the flag; the timeline keeps its last state, which the portal line
      // below still reads.
      ui.scene_playing = false;
    } else if (start_timeline(ui.timeline, l, static_cast<int32_t>(ui.view.x),
                              static_cast<int32_t>(ui.view.y),
                              static_cast<int32_t>(ui.view.angle))) {
      ui.scene_playing = true;
      ui.scene_view = scene_view_of(ui.timeline, ui.view);
      say(ui, "the scene plays");
    } else {
      say(ui, "the level's scene has no events to play", true);
    }
  }
  ImGui::SameLine();
  // What the game would play and where it would go, which the 3D view cannot show.
  const SceneTimeline& t = ui.timeline;
  if (ui.scene_playing) {
    // At 60 frames a second, clock 90 shows as 1.5 s.
    ImGui::Text("frame %d (%.1f s)", t.scene.scene_clock, t.scene.scene_clock / 60.0);
    if (t.sound >= 0) {
      const char* name = t.scene.scene_texts[t.sound].text;
      // The length is bounded because a text that fills all SCENE_TEXT_SIZE bytes has no
      // terminating zero.
      ImGui::Text("sound %.*s%s", static_cast<int>(strnlen(name, SCENE_TEXT_SIZE)), name,
                  t.sound_loop ? " (loop)" : "");
    }
  } else if (t.portal >= 0) {
    ImGui::Text("left through portal %d", t.portal);
  }
}

void event_editor(Ui& ui, const LevelData& l) {
  const int32_t e = ui.selected_event;
  if (ImGui::Button("Add event")) {
    // Reusing the last event's time keeps the list in time order; an empty list starts at 0.
    const uint32_t time = l.events.empty() ? 0 : l.events.back().time;
    issue(ui, "event " + std::to_string(time) + " wait frames 0");
    ui.selected_event = static_cast<int32_t>(ui.session.level().level.events.size()) - 1;
  }
  tip("adds a wait at the last event's time; choose its type and arguments here");
  if (e < 0 || static_cast<size_t>(e) >= l.events.size()) return;
  const SceneEvent& ev = l.events[static_cast<size_t>(e)];
  const std::string head = "set event " + std::to_string(e) + " ";
  ImGui::SameLine();
  if (ImGui::Button("Delete")) issue(ui, "delete event " + std::to_string(e));
  ImGui::SameLine();
  if (ImGui::ArrowButton("up", ImGuiDir_Up) && e > 0) {
    // The selection moves only when the command succeeds, so it stays on the event that was moved.
    if (issue(ui, "reorder event " + std::to_string(e) + " " + std::to_string(e - 1)))
      --ui.selected_event;
  }
  ImGui::SameLine();
  if (ImGui::ArrowButton("down", ImGuiDir_Down) && static_cast<size_t>(e) + 1 < l.events.size()) {
    if (issue(ui, "reorder event " + std::to_string(e) + " " + std::to_string(e + 1)))
      ++ui.selected_event;
  }
  // A delete issued above may have shortened the list, so the index is checked again before the
  // fields are drawn.
  if (static_cast<size_t>(e) >= ui.session.level().level.events.size()) return;
  int_field(ui, "time", ev.time, 0, 65535, head + "time",
            "the scene frame (60 a second) from which the event is due; never before the last");
  name_combo(ui, "type", SCENE_EVENT_NAMES, ev.type, head + "type", "what the event does");
  // Slot 0 is filler, so an argument's number, 1 to 3, indexes the array directly.
  const int32_t args[4] = {0, ev.arg1, ev.arg2, ev.arg3};
  for (const EventArgName* a = event_arg_names(ev.type); a->name != nullptr; ++a) {
    int_field(ui, a->name, args[a->arg], -1, 65535, head + a->name,
              "the event's argument; frames count at 60 a second");
  }
}

}  // namespace

void draw_scene_panel(Ui& ui) {
  const LevelData& l = ui.session.level().level;
  if (!version_has_scene(l.version)) {
    ImGui::TextWrapped("Scenes need version 4 or later (the Level panel sets it).");
    return;
  }
  play_button(ui, l);
  const float half = ImGui::GetContentRegionAvail().x * 0.5f;
  ImGui::BeginChild("events", ImVec2(half, 200), true);
  for (size_t i = 0; i < l.events.size(); ++i) {
    // Drops the first six characters, the length of the word "event" and its space; a shorter line
    // would make substr throw.
    const std::string line = event_line(l.events[i]).substr(6);
    // ImGui hides what follows ## but counts it in the id, so events with equal lines stay
    // distinct.
    if (ImGui::Selectable((line + "##e" + std::to_string(i)).c_str(),
                          ui.selected_event == static_cast<int32_t>(i))) {
      ui.selected_event = static_cast<int32_t>(i);
    }
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("event edit", ImVec2(0, 200));
  event_editor(ui, l);
  ImGui::EndChild();
  ImGui::Text("Texts");
  for (size_t i = 0; i < l.texts.size(); ++i) {
    const std::string quoted = quote_bytes(l.texts[i].text, SCENE_TEXT_SIZE);
    char text[512];
    // The field edits the quoted form without its outer quotes, so escapes such as \n stay
    // visible; the command below puts the quotes back.
    std::snprintf(text, sizeof text, "%s", quoted.substr(1, quoted.size() - 2).c_str());
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 60);
    ImGui::InputText(("##t" + std::to_string(i)).c_str(), text, sizeof text);
    tip("a subtitle (\\n breaks the line) or, for play_sound, a .wav file in sounds/");
    // Waits for the end of the edit, so typing a whole subtitle issues one command and not one for
    // each key.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      issue(ui, "set text " + std::to_string(i) + " \"" + text + "\"");
    }
    ImGui::SameLine();
    ImGui::Text("%zu", i);
    ImGui::SameLine();
    if (ImGui::SmallButton(("x##d" + std::to_string(i)).c_str()))
      issue(ui, "delete text " + std::to_string(i));
  }
  // The new text's number is the current count, one past the last: with texts 0 to 2 it is 3.
  if (ImGui::Button("Add text")) issue(ui, "text " + std::to_string(l.texts.size()) + " \"\"");
}
