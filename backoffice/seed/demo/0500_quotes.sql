-- The demo desk's rows of the tables in backoffice/schema/0500_quotes.sql.

INSERT OR IGNORE INTO bo_quote_level2 (vc_account, vc_password_hash, c_status) VALUES
  ('L2DEMO', 'pbkdf2-sha256$100000$7461726e2d6c6576656c322d64656d6f$d49040227d913051755661ce4fd850325224e448d6ad4830b8e7f027fc31de3e', '1');
