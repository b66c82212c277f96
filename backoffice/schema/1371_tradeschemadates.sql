-- A trading scheme may hold its instructions to fixed days: c_date_mode "2" keeps every
-- instruction's begin and end date within [l_begin_date, l_end_date] (yyyymmdd).
ALTER TABLE ttradeschema ADD COLUMN c_date_mode CHAR(1) DEFAULT '1';
ALTER TABLE ttradeschema ADD COLUMN l_begin_date INTEGER DEFAULT 0;
ALTER TABLE ttradeschema ADD COLUMN l_end_date INTEGER DEFAULT 0;
