// English texts of the backup page.
const texts: Record<string, string> = {
  "backup.col_action": "Actions",
  "backup.col_name": "Name",
  "backup.create_backup": "Create backup",
  "backup.create_fail": "Backup failed: {{err}}",
  "backup.create_success": "Backup created: {{name}} ({{size}})",
  "backup.created": "Created",
  "backup.creating": "Backing up…",
  "backup.delete_confirm_desc": "The backup file will be deleted permanently.",
  "backup.delete_confirm_ok": "Delete",
  "backup.delete_confirm_title": 'Delete backup "{{name}}"?',
  "backup.delete_fail": "Delete failed: {{err}}",
  "backup.deleted": "Deleted",
  "backup.history": "Backup history",
  "backup.list_fail_title": "Could not load the backup list",
  "backup.name_label": "Backup name (optional)",
  "backup.name_placeholder": "Leave empty to name it by its time stamp",
  "backup.no_backups": "No backups yet",
  "backup.open_fail": "Could not open the backup file: {{err}}",
  "backup.reload": "Reload",
  "backup.restore": "Restore",
  "backup.restore_confirm_desc":
    "This overwrites all current data.\nThe backup is verified first, and the current data is saved as a .pre_restore_<time> rollback file.",
  "backup.restore_confirm_ok": "Restore",
  "backup.restore_confirm_title": 'Restore backup "{{name}}"?',
  "backup.restore_fail": "Restore failed: {{err}}",
  "backup.restore_refresh_warning":
    "The data was restored, but the interface could not refresh its state: {{err}}. Please reopen the application.",
  "backup.restore_success": "Restored; the workspace and caches were reloaded",
  "backup.restore_warning":
    "A restore overwrites all current data! Create a backup of the current data first.",
  "backup.scope_note":
    "A backup holds the data accounts, every trade, deposits and withdrawals, projects, notes and analysis settings; it does not hold the original import files or external attachments. A restore replaces the whole current workspace; it is not merged with the existing data.",
  "backup.size": "Size",
  "backup.title": "Workspace backup and restore",
};
export default texts;
