-- How many securities a pool of the account holds now (column A).
select count(*) A from ttradestock m join ttradetypes t on t.l_serial_id = m.l_serial_id
 where m.l_serial_id = :l_serial_id and t.l_fund_id = :l_fund_id
