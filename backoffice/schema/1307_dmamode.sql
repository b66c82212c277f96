-- The account's direct-market-access mode, which the fund cache carries to the entrusts the
-- client builds from it (the margin-loan close-out's c_dma). Empty: none.
ALTER TABLE tfundinfo ADD COLUMN vc_dma_mode VARCHAR2(8) DEFAULT '';
