-- The bond window finds the inquiry result behind an instruction being modified by its day and
-- daily instruction number.
CREATE INDEX IF NOT EXISTS idx_tbankinquireresult_daily ON tbankinquireresult (l_date, l_daily_instruction_no);

-- The holdings list shows a bond's modified duration beside its valuation yield.
ALTER TABLE tbondproperty ADD COLUMN en_valuate_duration NUMBER(12,6) DEFAULT 0;
