// An editing session: the level, its file, its textures, and the undo history, driven by
// command lines. Every edit is a command with a text form; the window's UI issues the
// same lines that `murov-edit --run` reads from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "murov_edit/model/edit_level.h"
#include "murov_edit/model/episode_source.h"
#include "murov_edit/model/level_clipboard.h"
#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_delta.h"
#include "murov_edit/model/map_checker.h"
#include "murov_edit/model/preview_link.h"
#include "murov_edit/model/texture_slots.h"

constexpr uint32_t TEXTURE_SLOT_TEXELS = 128 * 128;
constexpr uint32_t ALL_TEXELS = 16 * TEXTURE_SLOT_TEXELS;

struct UndoStep {
  uint64_t id = 0;
  std::string text;  // the command lines, one a line
  LevelDelta delta;
  int32_t texture_slot = -1;  // a texture import: the slot and its texels both ways
  std::vector<uint32_t> texels_before, texels_after;
};

// A thing of the level that can be selected: an entity, a light or a portal.
struct ThingRef {
  RecordKind kind = RecordKind::ENTITY;
  int32_t index = 0;
  bool operator==(const ThingRef&) const = default;
};

class EditSession {
 public:
  EditSession();
  ~EditSession();

  // Runs one command line: an edit (a statement or an editing verb, recorded for undo)
  // or a session verb. Output (of check, problems) goes to out. False with error as
  // "what is wrong"; nothing has changed then.
  bool run(const std::string& line, std::string& out, std::string& error);

  // Edits between begin_group and end_group make one undo step (a stroke of the brush,
  // a drag), named in the undo list by label ("" for the lines it ran).
  void begin_group();
  void end_group(const std::string& label = "");
  // Puts the level back as it was at begin_group and records nothing (Esc during a drag).
  void cancel_group();

  // Several command lines as one undo step named label; all or nothing.
  bool run_lines(const std::string& label, const std::vector<std::string>& lines,
                 std::string& error);

  // The things selected (the `select` verbs and the window's Select tool), in the order
  // they were added. Edits that renumber things keep the selection pointing at the same
  // ones where they remain.
  const std::vector<ThingRef>& selection() const { return selection_; }
  void set_selection(std::vector<ThingRef> things);
  bool is_selected(const ThingRef& thing) const;

  // What the Problems list shows: the loader's verdict, then the map checker's findings,
  // each with its quick fix where one is clear. Kept until the level changes.
  const std::vector<Finding>& problems();
  // The list as problems() last made it, without checking again.
  const std::vector<Finding>& last_problems() const { return problems_; }
  // Applies the quick fix of problems()[index] as one undo step.
  bool fix_problem(size_t index, std::string& error);

  // The session's clipboard, kept across new and opened levels.
  const LevelClip& clipboard() const { return clipboard_; }

  // A new level from the template, or a level file or source read from path, or a level
  // of an episode's zip file (its start level unless level names another), read only.
  void new_level();
  bool open(const std::string& path, std::string& error, const std::string& level = "");
  // The episode the level was read from; nullptr for a level of its own file.
  const EpisodeSource* episode() const { return episode_.get(); }
  // Saves to path ("" for the current file); a .txt of a level the loader refuses only
  // with allow_invalid. The current file becomes path.
  bool save(const std::string& path, bool allow_invalid, std::string& error);

  bool undo();
  bool redo();
  bool can_undo() const { return !undo_steps_.empty(); }
  bool can_redo() const { return !redo_steps_.empty(); }
  const std::vector<UndoStep>& undo_steps() const { return undo_steps_; }

  const EditLevel& level() const { return level_; }
  const std::string& path() const { return path_; }
  bool dirty() const;
  // Counts up on every change of the level or its textures, for views to redraw.
  uint64_t revision() const { return revision_; }
  uint64_t texture_revision() const { return texture_revision_; }
  // The folder the level's neighbours are looked for in ("" for the current one).
  std::string folder() const;

  // The sixteen slots, procedural with the level's texture pack over them.
  const uint32_t* texels() const { return texels_.data(); }
  bool textures_custom() const { return textures_custom_; }  // a pack or an import
  // The pack the slots come from ("" for the built-in set), and whether it is the one
  // beside the level or, for a level without one, the pack the game ships.
  const std::string& texture_pack_path() const { return texture_pack_; }
  bool texture_pack_shipped() const { return texture_pack_shipped_; }
  SlotSource slot_source() const { return slot_source_; }
  // Where save_textures writes without a name: textures/texturepack.bin beside the level.
  std::string texture_pack_target() const;
  bool textures_dirty() const { return textures_dirty_; }
  // Puts PNG bytes (128x128, murov-texpack's rules) into slot; undoable.
  bool import_texture(int32_t slot, const std::string& png_path, std::string& error);
  bool save_textures(const std::string& path, std::string& error);
  // A texture pack to use instead of the one beside the level ("" for that one).
  void set_texture_pack_override(const std::string& pack) { texture_pack_override_ = pack; }

  // The game binary that serves the 3D view and `render`.
  std::string server_path;
  PreviewLink& preview();

  // Where autosaves go: beside the file as NAME.autosave.txt, or for a new level in the
  // editor's data directory as new-level-TIME.autosave.txt, one for each new level.
  std::string autosave_path() const;
  bool write_autosave(std::string& error) const;
  // Takes the level of an autosave, keeping the current file name; unsaved until saved.
  bool restore_autosave(const std::string& autosave, std::string& error);
  // Removes the autosave: the changes it kept were saved, discarded or undone.
  void remove_autosave() const;
  // The newest autosave of a new level in the editor's data directory; "" for none.
  static std::string newest_new_level_autosave();

 private:
  // The level as the session's document, saved as it is, with no history.
  void start_document(EditLevel level, const std::string& path);
  bool edit(const std::string& line, std::string& error);
  bool step(std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool forward);
  void record(UndoStep step);
  bool edit_level(const std::string& label,
                  const std::function<bool(EditLevel& level, std::string& error)>& change,
                  std::string& error);
  bool run_selection_verb(const std::vector<std::string>& words, const std::string& line,
                          std::string& error);
  void keep_selection_valid();
  void load_textures();
  bool render(const std::vector<std::string>& words, std::string& error);
  bool open_from_episode(const std::string& archive, const std::string& level, std::string& error);

  EditLevel level_;
  std::string path_;
  std::vector<UndoStep> undo_steps_, redo_steps_;
  uint64_t next_id_ = 1;
  uint64_t saved_id_ = 0;
  uint64_t revision_ = 1;
  int group_depth_ = 0;
  EditLevel group_before_;
  std::string group_text_;
  std::vector<uint32_t> texels_;
  std::string texture_pack_, texture_pack_override_;
  bool texture_pack_shipped_ = false;
  SlotSource slot_source_ = SlotSource::BUILT_IN;
  std::string textures_folder_;  // the folder the textures were read for
  bool textures_custom_ = false;
  bool textures_dirty_ = false;
  uint64_t texture_revision_ = 1;
  uint64_t texture_revision_sent_ = 0;
  std::unique_ptr<PreviewLink> preview_;
  std::string new_autosave_;  // a new level's autosave file name
  LevelClip clipboard_;
  std::vector<ThingRef> selection_;
  uint64_t problems_revision_ = 0;
  std::vector<Finding> problems_;
  std::shared_ptr<const EpisodeSource> episode_;
};

// The texture pack the game beside server_path ships (in its build or archive directory,
// or installed under PREFIX/share/games/murov); "" when there is none.
std::string shipped_texture_pack(const std::string& server_path);

// `murov-edit --run SCRIPT [FILE]`: opens FILE (or a new level), runs the script's lines
// in order (blank lines and # comments skipped) and returns 0; at the first failing line
// prints "SCRIPT:LINE: what is wrong" to err and returns 1, running nothing after it.
int run_edit_script(const std::string& script, const std::string& file, const std::string& server,
                    std::ostream& out, std::ostream& err);
